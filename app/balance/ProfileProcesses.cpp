/*
 * Forks one child per profile, each with a pipe back to the parent. All children are started
 * before the first answer is read, so they play side by side. For each pipe the parent must close
 * its copy of the write end, read to the end and only then wait for the child.
 */
#include "balance/ProfileProcesses.h"

#include "balance/TimelineCodec.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace balance {

namespace {

bool WriteAll(int fd, const std::string& bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        // write may take only part of a long answer, so the next call goes on from `at`.
        const ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
        if (n <= 0) return false;
        at += static_cast<std::size_t>(n);
    }
    return true;
}

std::string ReadAll(int fd) {
    std::string bytes;
    char buffer[65536];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(n));
    return bytes;
}

// The child's answer: 'T' and an encoded timeline, or 'E' and a message.
[[noreturn]] void PlayInChild(const Profile& profile, const BotSetup& setup, int fd) {
    PlayerBot bot(profile, setup);
    std::string error;
    const bool played = bot.Play(error);
    const bool sent = WriteAll(fd, played ? "T" + EncodeTimeline(bot.timeline()) : "E" + error);
    close(fd);
    // Leaves without running the exit handlers or flushing the stdio buffers that fork copied from
    // the parent.
    _exit(played && sent ? 0 : 1);
}

}  // namespace

bool PlayProfiles(const std::vector<Profile>& profiles, const BotSetup& setup, std::vector<Timeline>& timelines,
                  std::string& error) {
    std::fflush(nullptr);  // nothing buffered is written twice
    std::vector<int> pipes;
    std::vector<pid_t> children;
    for (const Profile& profile : profiles) {
        int ends[2];
        if (pipe(ends) != 0) {
            error = "cannot open a pipe for profile " + profile.name;
            break;
        }
        const pid_t child = fork();
        if (child == 0) {
            close(ends[0]);
            PlayInChild(profile, setup, ends[1]);
        }
        // Closed before the next fork, so later children do not inherit it; an open copy would
        // keep ReadAll from seeing the end of the answer.
        close(ends[1]);
        if (child < 0) {
            close(ends[0]);
            error = "cannot start a process for profile " + profile.name;
            break;
        }
        pipes.push_back(ends[0]);
        children.push_back(child);
    }
    for (std::size_t i = 0; i < pipes.size(); ++i) {
        // Reading comes before waitpid because a child whose answer is larger than the pipe holds
        // blocks in write until it is read.
        const std::string answer = ReadAll(pipes[i]);
        close(pipes[i]);
        int status = 0;
        waitpid(children[i], &status, 0);
        // After a fault the loop still drains and reaps the remaining children but keeps the first
        // message. `error` must therefore be empty on entry.
        if (!error.empty()) continue;
        if (answer.empty() || answer[0] != 'T') {
            error = answer.size() > 1 ? answer.substr(1) : profiles[i].name + ": the process ended without an answer";
            continue;
        }
        std::optional<Timeline> timeline = DecodeTimeline(answer.substr(1));
        if (!timeline) error = profiles[i].name + ": the process's answer is damaged";
        else timelines.push_back(std::move(*timeline));
    }
    return error.empty();
}

}  // namespace balance
