// The page's lifecycle: hidden (tab switched, phone locked) pauses, visible
// resumes, pagehide quits (the game saves), a page brought back from the
// back-forward cache starts again, and a lost WebGL context is reported, as
// is its return when the browser gives it back.
#pragma once

namespace platform {

class LifecycleListener {
public:
    virtual ~LifecycleListener() = default;
    virtual void OnHidden() = 0;
    virtual void OnVisible() = 0;
    /// The page is going away (closed, navigated, or into the back-forward cache).
    virtual void OnPageHide() = 0;
    /// The page came back from the back-forward cache.
    virtual void OnPageRestored() = 0;
    virtual void OnContextLost() = 0;
    /// The browser gave the lost context back; everything made in it is gone.
    virtual void OnContextRestored() = 0;
};

class WebLifecycle {
public:
    /// Registers the page callbacks; one instance at a time. `listener` outlives it.
    WebLifecycle(const char* canvasSelector, LifecycleListener& listener);
    ~WebLifecycle();
    WebLifecycle(const WebLifecycle&) = delete;
    WebLifecycle& operator=(const WebLifecycle&) = delete;

    /// Whether the page is hidden right now.
    [[nodiscard]] static bool Hidden();

    [[nodiscard]] LifecycleListener& listener() { return listener_; }

private:
    const char* selector_;
    LifecycleListener& listener_;
};

}  // namespace platform
