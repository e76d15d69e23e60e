// What the economy asks of two popups that are built on the screens side:
// PopUpOfflineEarning and PopUpDailyReward implement these, so the
// components here depend on the one operation each of them calls.
#pragma once

namespace brellow {

/// The offline-earnings popup, as the timed multiplier offers to it.
class OfflineEarningOffer {
public:
    /// Adds `value` coins to the offer and shows the popup 1 s after the last
    /// positive amount; amounts not above 0 are ignored.
    virtual void SetReward(float value) = 0;
    /// True while earnings wait to be taken.
    [[nodiscard]] virtual bool HasOffer() const = 0;

protected:
    ~OfflineEarningOffer() = default;
};

/// The daily reward popup, as the reward announces a grant in it.
class DailyRewardView {
public:
    /// Shows the popup in its reward view (not the countdown).
    virtual void ShowPopUpWithoutTimer() = 0;

protected:
    ~DailyRewardView() = default;
};

}  // namespace brellow
