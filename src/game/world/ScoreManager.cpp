/*
 * Adds up a run's score, compares it with the saved best when the run is settled, and passes the
 * results to the UI, leaderboard and analytics. The comparison needs the best that Start loads.
 * The UI and both analytics receivers are skipped when their instance is absent.
 */
#include "game/world/ScoreManager.h"

#include "game/core/EncryptedPrefs.h"
#include "game/screens/UIUpdatingManager.h"
#include "game/services/AppEventAnalytics.h"
#include "game/services/LeaderboardManager.h"
#include "game/services/ProgressionAnalytics.h"

namespace brellow {

void ScoreManager::Start() {
    highScore = EncryptedPrefs::GetInt("HighScore");
    if (UIUpdatingManager* ui = UIUpdatingManager::Instance) ui->ChangeHighScore(highScore);
}

void ScoreManager::IncreaseScore(float value) {
    // Fractions stay in the float total, so three steps of 0.4 show as 1.
    score += value;
    if (UIUpdatingManager* ui = UIUpdatingManager::Instance) ui->ChangeGamePlayScore(static_cast<int>(score));
}

void ScoreManager::CheckHighScore() {
    UIUpdatingManager* ui = UIUpdatingManager::Instance;
    const int runScore = static_cast<int>(score);
    if (ui) ui->ChangeCurrentScore(runScore);
    if (score > static_cast<float>(highScore)) {
        highScore = runScore;
        EncryptedPrefs::SetInt("HighScore", highScore);
        if (ui) ui->ChangeHighScore(highScore);
        LeaderboardManager::ReportScore(highScore);
        if (ProgressionAnalytics* progression = ProgressionAnalytics::Instance) progression->GameCompleteHighScore(runScore);
        if (AppEventAnalytics* events = AppEventAnalytics::Instance) events->LogHighScoreEvent(runScore);
    } else {
        if (ProgressionAnalytics* progression = ProgressionAnalytics::Instance) progression->GameCompleteEvent(runScore);
        if (AppEventAnalytics* events = AppEventAnalytics::Instance) events->LogGameCompleteEvent(runScore);
    }
    // Cleared last, because the comparison and runScore are taken from it; the next run counts
    // from zero.
    score = 0.0f;
}

}  // namespace brellow
