/*
 * Feeds made-up Qt key, mouse and close events to the frame window or its central widget, and
 * reads image files back as pixel colours. Names, modifiers and text of a key are worked out on
 * the calling thread; looking up the widget and sending the event happen inside on_gui. The
 * lambdas use the caller's locals by reference, so they depend on on_gui returning only after they
 * have run. Nothing is remembered between calls: a press and its release are separate calls that
 * the caller must pair.
 */
#include "platform/ui/testing.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cctype>
#include <string>

#include "platform/ui/qt_internal.h"

namespace orv::ui::testing {

namespace {

// text is what the key event carries as typed text; it is empty for keys that produce no
// character.
struct QtKeyName {
    const char* name;
    int key;
    const char* text;
};

// Names are in lower case because qt_key lowers its input before comparing.
const QtKeyName kNames[] = {
    {"tab", Qt::Key_Tab, "\t"},       {"enter", Qt::Key_Return, "\r"}, {"esc", Qt::Key_Escape, "\x1b"},
    {"backspace", Qt::Key_Backspace, "\b"}, {"space", Qt::Key_Space, " "}, {"up", Qt::Key_Up, ""},
    {"down", Qt::Key_Down, ""},       {"left", Qt::Key_Left, ""},      {"right", Qt::Key_Right, ""},
    {"pgup", Qt::Key_PageUp, ""},     {"pgdn", Qt::Key_PageDown, ""},  {"home", Qt::Key_Home, ""},
    {"end", Qt::Key_End, ""},         {"ins", Qt::Key_Insert, ""},     {"del", Qt::Key_Delete, ""},
    {"alt", Qt::Key_Alt, ""},         {"altgr", Qt::Key_AltGr, ""},    {"shift", Qt::Key_Shift, ""},
    {"ctrl", Qt::Key_Control, ""},    {"numlock", Qt::Key_NumLock, ""},
};

// Digits and signs stand for NumLock on, the arrow and paging names for NumLock off. Many key
// codes equal those of the main keyboard; the KeypadModifier that qt_key adds tells them apart.
const QtKeyName kKeypad[] = {
    {"kp0", Qt::Key_0, "0"}, {"kp1", Qt::Key_1, "1"}, {"kp2", Qt::Key_2, "2"}, {"kp3", Qt::Key_3, "3"},
    {"kp4", Qt::Key_4, "4"}, {"kp5", Qt::Key_5, "5"}, {"kp6", Qt::Key_6, "6"}, {"kp7", Qt::Key_7, "7"},
    {"kp8", Qt::Key_8, "8"}, {"kp9", Qt::Key_9, "9"}, {"kp/", Qt::Key_Slash, "/"}, {"kp*", Qt::Key_Asterisk, "*"},
    {"kp-", Qt::Key_Minus, "-"}, {"kp+", Qt::Key_Plus, "+"}, {"kp.", Qt::Key_Comma, ","},
    {"kpenter", Qt::Key_Enter, "\r"}, {"kpup", Qt::Key_Up, ""}, {"kpdown", Qt::Key_Down, ""},
    {"kpleft", Qt::Key_Left, ""}, {"kpright", Qt::Key_Right, ""}, {"kphome", Qt::Key_Home, ""},
    {"kpend", Qt::Key_End, ""}, {"kppgup", Qt::Key_PageUp, ""}, {"kppgdn", Qt::Key_PageDown, ""},
    {"kpins", Qt::Key_Insert, ""}, {"kpdel", Qt::Key_Delete, ""}, {"kpclear", Qt::Key_Clear, ""},
};

// Null when no frame window exists; the callers then send nothing.
QWidget* child() {
    // The frame's central widget is the child view.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = dynamic_cast<FrameWindow*>(w)) return f->centralWidget();
    return nullptr;
}

}  // namespace

// Tries the keypad names, the other named keys, F1 to F12 and finally a single character. False
// means an unknown name or no widget to send to; whether the widget accepted the event is not
// reported.
bool qt_key(std::string_view name, unsigned modifiers, bool press, bool autorepeat) {
    std::string l(name);
    for (char& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    Qt::KeyboardModifiers mods;
    if (modifiers & SHIFT) mods |= Qt::ShiftModifier;
    if (modifiers & CTRL) mods |= Qt::ControlModifier;
    if (modifiers & ALT) mods |= Qt::AltModifier;
    int key = 0;
    QString text;
    for (const QtKeyName& k : kKeypad) {
        if (l == k.name) {
            key = k.key;
            text = QString::fromLatin1(k.text);
            mods |= Qt::KeypadModifier;
        }
    }
    for (const QtKeyName& k : kNames) {
        if (!key && l == k.name) {
            key = k.key;
            text = QString::fromLatin1(k.text);
            // Qt reports Shift+Tab as a key code of its own, so the event has to carry that one.
            if (key == Qt::Key_Tab && (modifiers & SHIFT)) key = Qt::Key_Backtab;
        }
    }
    // "f" alone is too short and is handled as a letter below. "f5" gives Key_F1 + 4; "f13" leaves
    // key at 0 and fails the single-character test.
    if (!key && l.size() >= 2 && l[0] == 'f' && std::isdigit(static_cast<unsigned char>(l[1]))) {
        int n = std::stoi(l.substr(1));
        if (n >= 1 && n <= 12) key = Qt::Key_F1 + n - 1;
    }
    if (!key) {
        // Decodes name, not the lowered copy, since lowering went byte by byte and a character may
        // take several UTF-8 bytes.
        std::u32string u = utf8_to_u32(name);
        if (u.size() != 1) return false;
        QChar c(static_cast<char16_t>(u[0]));
        key = c.toUpper().unicode();
        // Shift alone decides the case: "A" without SHIFT types "a". Digits and signs have no case
        // and stay as named.
        QChar shown = (modifiers & SHIFT) ? c.toUpper() : c.toLower();
        text = QString(shown);
        // Ctrl with an ASCII letter types a control character, as a keyboard does: Ctrl+C gives
        // 'C' - 'A' + 1 = 3.
        if ((modifiers & CTRL) && c.isLetter() && c.toUpper().unicode() < 128)
            text = QString(QChar(static_cast<char16_t>(c.toUpper().unicode() - 'A' + 1)));
    }
    if (!press && autorepeat) {
        // Released and pressed again by the auto-repeat; only the press counts.
    }
    bool ok = false;
    on_gui([&] {
        QWidget* w = child();
        if (!w) return;
        QKeyEvent e(press ? QEvent::KeyPress : QEvent::KeyRelease, key, mods, text, autorepeat);
        QCoreApplication::sendEvent(w, &e);
        ok = true;
    });
    return ok;
}

void qt_mouse(int kind, int x, int y, bool right) {
    on_gui([&] {
        QWidget* w = child();
        if (!w) return;
        Qt::MouseButton b = right ? Qt::RightButton : Qt::LeftButton;
        QEvent::Type t = QEvent::MouseMove;
        Qt::MouseButton button = Qt::NoButton;
        // The buttons down after the event, as Qt defines it: a press or double click includes its
        // own button, a release no longer does. A move is sent with none held.
        Qt::MouseButtons held = Qt::NoButton;
        if (kind == 1) {
            t = QEvent::MouseButtonPress;
            button = b;
            held = b;
        } else if (kind == 2) {
            t = QEvent::MouseButtonRelease;
            button = b;
        } else if (kind == 3) {
            t = QEvent::MouseButtonDblClick;
            button = b;
            held = b;
        }
        QPointF p(x, y);
        QMouseEvent e(t, p, w->mapToGlobal(p), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    });
}

void qt_close_frame() {
    on_gui([] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* f = dynamic_cast<FrameWindow*>(w)) {
                // Only the close event is sent, without QWidget::close(), so what follows is up to
                // the frame's own handler.
                QCloseEvent e;
                QCoreApplication::sendEvent(f, &e);
            }
        }
    });
}

// Pixels come row by row from the top, so (x, y) is at index y * width + x: in an image 3 wide,
// (1, 2) is entry 7. On failure width and height are 0.
std::vector<Rgb> read_png(const std::string& path, int& width, int& height) {
    std::vector<Rgb> out;
    QImage img;
    width = height = 0;
    if (!img.load(QString::fromStdString(path), "PNG")) return out;
    img = img.convertToFormat(QImage::Format_RGB32);
    width = img.width();
    height = img.height();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            QRgb c = img.pixel(x, y);
            out.push_back(Rgb{qRed(c), qGreen(c), qBlue(c)});
        }
    return out;
}

}  // namespace orv::ui::testing
