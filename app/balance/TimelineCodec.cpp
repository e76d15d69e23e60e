/*
 * Flattens a timeline into one string of raw bytes, field after field without tags, and rebuilds
 * it by reading the same fields in the same order. Parts of varying length go as a count followed
 * by their contents. Values are copied as they lie in memory, so both sides must share type sizes,
 * layout and byte order. A field added to EncodeTimeline has to be added at the same place in
 * DecodeTimeline.
 */
#include "balance/TimelineCodec.h"

#include <cstring>
#include <type_traits>

namespace balance {

namespace {

class Writer {
public:
    template <typename T>
    void Put(const T& value) {
        // Copying raw bytes is valid only for such types. A struct that gains a std::string member
        // stops compiling here and needs a Put of its own, as Milestone has.
        static_assert(std::is_trivially_copyable_v<T>);
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void Put(const std::string& text) {
        Put(text.size());
        bytes += text;
    }
    template <typename T>
    void PutAll(const std::vector<T>& list) {
        Put(list.size());
        for (const T& item : list) Put(item);
    }
    std::string bytes;
};

class Reader {
public:
    explicit Reader(const std::string& bytes) : bytes_(bytes) {}
    template <typename T>
    bool Get(T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (bytes_.size() - at_ < sizeof value) return false;
        std::memcpy(&value, bytes_.data() + at_, sizeof value);
        at_ += sizeof value;
        return true;
    }
    bool Get(std::string& text) {
        std::size_t size = 0;
        // Compared with what remains rather than as at_ + size, which could wrap round for a huge
        // stored size.
        if (!Get(size) || bytes_.size() - at_ < size) return false;
        text = bytes_.substr(at_, size);
        at_ += size;
        return true;
    }
    template <typename T>
    bool GetAll(std::vector<T>& list) {
        std::size_t size = 0;
        // Each item takes at least one byte, so a larger count cannot be genuine and is refused
        // before the resize.
        if (!Get(size) || size > bytes_.size()) return false;
        list.resize(size);
        for (T& item : list) {
            if (!Get(item)) return false;
        }
        return true;
    }
    [[nodiscard]] bool done() const { return at_ == bytes_.size(); }

private:
    const std::string& bytes_;
    std::size_t at_ = 0;
};

void Put(Writer& w, const Milestone& m) {
    w.Put(m.name);
    w.Put(m.playMinutes);
    w.Put(m.day);
}

}  // namespace

std::string EncodeTimeline(const Timeline& t) {
    Writer w;
    w.Put(t.profile);
    w.Put(t.days);
    w.PutAll(t.runs);
    w.PutAll(t.sessions);
    w.PutAll(t.dayRecords);
    w.PutAll(t.buses);
    w.Put(t.milestones.size());
    for (const Milestone& m : t.milestones) Put(w, m);
    w.Put(t.spent);
    w.Put(t.ignoredPresses);
    w.Put(t.simulatedSeconds);
    w.PutAll(t.busPrices);
    w.Put(t.seatsInCatalogue);
    return w.bytes;
}

std::optional<Timeline> DecodeTimeline(const std::string& bytes) {
    Reader r(bytes);
    Timeline t;
    std::size_t milestones = 0;
    bool good = r.Get(t.profile) && r.Get(t.days) && r.GetAll(t.runs) && r.GetAll(t.sessions) && r.GetAll(t.dayRecords) &&
                r.GetAll(t.buses) && r.Get(milestones) && milestones <= bytes.size();
    for (std::size_t i = 0; good && i < milestones; ++i) {
        Milestone m;
        good = r.Get(m.name) && r.Get(m.playMinutes) && r.Get(m.day);
        t.milestones.push_back(std::move(m));
    }
    // Bytes left over after the last field count as a failure too.
    good = good && r.Get(t.spent) && r.Get(t.ignoredPresses) && r.Get(t.simulatedSeconds) && r.GetAll(t.busPrices) &&
           r.Get(t.seatsInCatalogue) && r.done();
    if (!good) return std::nullopt;
    return t;
}

}  // namespace balance
