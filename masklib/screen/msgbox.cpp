/*
 * Brings kernutil's messages to the screen: connect_message_box installs show as the message sink,
 * which picks caption and icon by the kind of message and turns the OEM text into UTF-8 before the
 * box opens.
 */
#include "masklib/screen/screen.h"

#include "outside/kernutil.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "platform/win/charset.h"
#include "platform/win/messages.h"

namespace orv::mask {

namespace {

int show(kernutil::MessageKind kind, kernutil::WindowHandle owner, const std::string& text) {
    const char* caption = "Hinweis";
    std::uint32_t icon = win::MB_ICONINFORMATION;
    switch (kind) {
        case kernutil::MessageKind::Error: caption = "Fehler"; icon = win::MB_ICONERROR; break;
        case kernutil::MessageKind::OpenError: caption = "Dateifehler"; icon = win::MB_ICONERROR; break;
        case kernutil::MessageKind::PositionLocked: caption = "Position gesperrt"; icon = win::MB_ICONWARNING; break;
        case kernutil::MessageKind::Notice: break;
    }
    // An owner of 0 is replaced by the frame window, so the box gets a parent.
    const ui::Hwnd window = owner != 0 ? owner : ui::frame_window();
    return ui::message_box(window, win::oem_to_utf8(text), caption, win::MB_OK | icon);
}

}  // namespace

void connect_message_box() { kernutil::set_message_sink(show); }

}  // namespace orv::mask
