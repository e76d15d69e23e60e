/*
 * Turns window events into calls on the scene's input and into pauses, and keeps the canvas fit
 * that pointer positions are mapped with. SetWindowSize has to run before pointer events arrive,
 * since ToCanvas uses the viewport and height it stored. Minimising and focus are two separate
 * flags, which UpdatePause weighs together after either changes.
 */
#include "platform/desktop/DesktopSession.h"

#include "engine/PreferenceStore.h"

namespace platform {

DesktopSession::DesktopSession(engine::Scene& scene) : scene_(scene) {}

void DesktopSession::SetWindowSize(int width, int height) {
    viewport_ = render::FitCanvas(width, height);
    windowHeight_ = height;
    scene_.SetCanvasSize(viewport_.canvas);
}

engine::Vec2 DesktopSession::ToCanvas(engine::Vec2 windowPoint) const {
    return render::WindowToCanvas(viewport_, windowPoint, windowHeight_);
}

void DesktopSession::Handle(const WindowEvent& event) {
    using Type = WindowEvent::Type;
    switch (event.type) {
        case Type::PointerDown: return scene_.input().PointerPressed(ToCanvas(event.point));
        case Type::PointerUp: return scene_.input().PointerReleased(ToCanvas(event.point));
        case Type::PointerMove: return scene_.input().PointerMoved(ToCanvas(event.point));
        case Type::KeyDown: return scene_.input().KeyPressed(event.key);
        case Type::KeyUp: return scene_.input().KeyReleased(event.key);
        case Type::Iconified:
            iconified_ = event.flag;
            return UpdatePause();
        case Type::Focused:
            unfocused_ = !event.flag;
            // Releases made while another window has the focus may not arrive here, so held input
            // is let go now.
            if (unfocused_) scene_.input().ReleaseAll();
            return UpdatePause();
        case Type::Resized: return SetWindowSize(event.width, event.height);
        case Type::Close: closeRequested_ = true; return;
    }
}

void DesktopSession::UpdatePause() {
    // Either flag keeps the game paused: a window restored without focus stays paused until
    // Focused arrives. The paused() tests below keep a second away event from pausing and flushing
    // again.
    const bool away = iconified_ || unfocused_;
    if (away && !scene_.paused()) {
        scene_.Pause();
        // Saved state must be on disk while the player is away.
        if (engine::PreferenceStore* store = scene_.services().store) store->Flush();
    } else if (!away && scene_.paused()) {
        scene_.Resume();
    }
}

}  // namespace platform
