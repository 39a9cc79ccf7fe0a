/*
 * Runs a Windows-style program on Qt: run() keeps the calling thread for Qt's event loop and
 * starts the program's main on a second one. Input, menu, timer and close events become messages
 * that deliver() hands to the window procedures on the window thread, while the program waits in
 * wait_for_event(). The program reaches the widgets through on_gui(), which waits, or post_gui(),
 * which queues; both do nothing outside a run. Scripted runs feed their messages in units, one at
 * a time. A quit request is a code in g_quit, which the program's thread turns into ProgramExit at
 * its next wait.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>

#include "platform/ui/events.h"
#include "platform/ui/qt_internal.h"
#include "platform/win/messages.h"

namespace orv::ui {

using namespace orv::win;

namespace {

constexpr Hwnd kFrame = 1;
constexpr Hwnd kChild = 2;

// The run's window-thread objects; set while run() is active.
struct Gui {
    // Tested from both threads before the other fields are used, so run() sets it after they are
    // filled and clears it before they are deleted.
    std::atomic<bool> active{false};
    std::thread::id thread;
    QObject* ctx = nullptr;
    FrameWindow* frame = nullptr;
    ChildView* child = nullptr;
    bool offscreen = false;
    bool wait_cursor = false;
    std::map<int, QAction*> actions;                 // window thread
    std::map<std::pair<Hwnd, int>, QTimer*> timers;  // window thread
};
Gui gui;

std::unique_ptr<Canvas> g_screen;
PendingEvent g_event;

// The mutex is held for a lookup or a change, not while a procedure runs.
struct ProcTable {
    std::mutex m;
    std::map<Hwnd, WndProc> procs;
    std::map<Hwnd, std::string> texts;
};
ProcTable& procs() {
    static ProcTable t;
    return t;
}

// The mutex guards the two flags. g_quit and g_event are atomics outside it, so whoever changes
// them must pass through the mutex before notifying, or a waiter could miss the change.
struct WaitState {
    std::mutex m;
    std::condition_variable cv;
    bool in_flight = false;  // a scripted unit is on its way through the window thread
    bool delivered = false;  // ... and has been delivered
};
WaitState& wait_state() {
    static WaitState w;
    return w;
}

// -1 means that no quit was asked for; a code from 0 up ends the program at its next wait.
std::atomic<int> g_quit{-1};
std::atomic<int> g_child_w{640}, g_child_h{480};
std::atomic<int> g_screen_w{1024}, g_screen_h{768};

// The mouse as of the last input message, written by deliver_input() and read by mouse_now() from
// another thread.
struct MouseWords {
    std::atomic<int> x{0}, y{0};
    std::atomic<bool> left{false}, right{false}, right_pressed{false};
};
MouseWords g_mouse;

// The item tree as it was given, with the current state of its commands by id. Later changes go to
// states; the state inside bar stays as it was at creation.
struct MenuRec {
    std::vector<MenuItem> bar;
    std::map<int, std::uint32_t> states;
};
// Handle 0 means no menu, so numbering starts at 1.
struct Menus {
    std::mutex m;
    std::map<Hmenu, MenuRec> menus;
    Hmenu next = 1;
    Hmenu current = 0;
};
Menus& menus() {
    static Menus s;
    return s;
}

// Flattens the tree into one map. Separators and popup headings get no entry, so their ids are
// unknown to enable_menu_item(). If two commands share an id, the later one's state stays.
void collect_states(const std::vector<MenuItem>& items, std::map<int, std::uint32_t>& out) {
    for (const MenuItem& it : items) {
        if (it.separator) continue;
        if (!it.popup.empty()) {
            collect_states(it.popup, out);
        } else {
            out[it.id] = it.state & (MF_GRAYED | MF_DISABLED);
        }
    }
}

// Ends the program with code 1, unless an earlier quit request has already set its code.
void report_proc_error(const char* what) {
    std::fprintf(stderr, "orv: a window procedure failed: %s\n", what);
    request_quit(1);
}

}  // namespace

// ---------------------------------------------------------------- threads

bool on_window_thread() { return gui.active && std::this_thread::get_id() == gui.thread; }

QObject* gui_context() { return gui.ctx; }

// Because the caller waits, f may capture its locals by reference. Outside a run f is not called,
// so results must be preset, as send_message() does with 0. Do not hold a mutex that the window
// thread may need: it could not finish f, and both threads would hang.
void on_gui(const std::function<void()>& f) {
    if (!gui.active) return;
    // A blocking queued call to one's own thread would wait for itself, so f runs directly here.
    if (std::this_thread::get_id() == gui.thread) {
        f();
        return;
    }
    QMetaObject::invokeMethod(gui.ctx, [&f] { f(); }, Qt::BlockingQueuedConnection);
}

// f runs after the caller has gone on, so it must own what it captures. Even on the window thread
// it waits for its turn in the event loop.
void post_gui(std::function<void()> f) {
    if (!gui.active) return;
    QMetaObject::invokeMethod(gui.ctx, std::move(f), Qt::QueuedConnection);
}

// The first code wins: after request_quit(0) a later request_quit(1) changes nothing. The program
// is not interrupted; it learns of the quit in wait_for_event().
void request_quit(int code) {
    int expected = -1;
    g_quit.compare_exchange_strong(expected, code);
    WaitState& w = wait_state();
    { std::lock_guard g(w.m); }
    w.cv.notify_all();
}

// During a run it throws, so the stack unwinds up to deliver() on the window thread or to the
// thread function in run(). A catch-all handler on the way would swallow the exit. Outside a run
// the process ends here.
[[noreturn]] void exit_program(int code) {
    if (!gui.active) {
        std::fflush(nullptr);
        std::exit(code);
    }
    throw ProgramExit{code};
}

// ---------------------------------------------------------------- window procedures

Hwnd frame_window() { return kFrame; }
Hwnd child_window() { return kChild; }

// Replaces a procedure and returns the old one, so that the new one can pass messages on. It adds
// no windows: an unknown handle gives null, and the two valid ones are entered by reset_state().
WndProc set_window_proc(Hwnd h, WndProc proc) {
    ProcTable& t = procs();
    std::lock_guard g(t.m);
    auto it = t.procs.find(h);
    if (it == t.procs.end()) return nullptr;
    WndProc old = it->second;
    it->second = proc;
    return old;
}

WndProc window_proc(Hwnd h) {
    ProcTable& t = procs();
    std::lock_guard g(t.m);
    auto it = t.procs.find(h);
    return it == t.procs.end() ? nullptr : it->second;
}

LResult frame_default_proc(Hwnd, std::uint32_t message, WParam wparam, LParam) {
    // The low four bits of the command are masked off, since Windows keeps them for its own use.
    if (message == WM_SYSCOMMAND && (wparam & 0xFFF0) == SC_CLOSE) request_quit(0);
    return 0;
}

// Alt+F4, with VK_F1 + 3 being F4, is sent to the frame as a close command, so that the frame's
// own procedure can decide about it.
LResult child_default_proc(Hwnd, std::uint32_t message, WParam wparam, LParam lparam) {
    if (message == WM_SYSKEYDOWN && wparam == static_cast<WParam>(VK_F1 + 3) &&
        (static_cast<std::uint32_t>(lparam) & KF_ALTDOWN))
        return deliver(kFrame, WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
}

// Calls the procedure on the current thread, with the table already unlocked, so the procedure may
// itself call set_window_proc(). Exceptions stop here, as they must not pass through Qt's event
// loop: ProgramExit becomes a quit with its code, others a quit with code 1.
LResult deliver(Hwnd h, std::uint32_t message, WParam wparam, LParam lparam) {
    WndProc p = window_proc(h);
    if (!p) return 0;
    try {
        return p(h, message, wparam, lparam);
    } catch (const ProgramExit& e) {
        request_quit(e.code);
    } catch (const std::exception& e) {
        report_proc_error(e.what());
    } catch (...) {
        report_proc_error("unknown error");
    }
    return 0;
}

// The entry for real and scripted input alike. The mouse words are brought up to date first, so a
// procedure that calls mouse_now() sees the state belonging to its message.
void deliver_input(Hwnd h, const Message& m) {
    if (m.message >= WM_MOUSEMOVE && m.message <= WM_RBUTTONDBLCLK) {
        std::uint32_t lp = static_cast<std::uint32_t>(m.lparam);
        g_mouse.x = lparam_x(lp);
        g_mouse.y = lparam_y(lp);
        switch (m.message) {
            case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: g_mouse.left = true; break;
            case WM_LBUTTONUP: g_mouse.left = false; break;
            case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK:
                g_mouse.right = true;
                // Stays set after the button goes up, until mouse_now() reads it, so that a short
                // click between two queries is not lost.
                g_mouse.right_pressed = true;
                break;
            case WM_RBUTTONUP: g_mouse.right = false; break;
            default: break;
        }
    }
    deliver(h, m.message, m.wparam, m.lparam);
}

// Returns when the procedure is done; post_message() returns at once and gives no result.
LResult send_message(Hwnd h, std::uint32_t message, WParam wparam, LParam lparam) {
    if (!gui.active) return 0;
    LResult r = 0;
    on_gui([&] { r = deliver(h, message, wparam, lparam); });
    return r;
}

void post_message(Hwnd h, std::uint32_t message, WParam wparam, LParam lparam) {
    post_gui([=] { deliver(h, message, wparam, lparam); });
}

// ---------------------------------------------------------------- views

CanvasView::CanvasView(Canvas* canvas, QWidget* parent) : QWidget(parent), canvas_(canvas) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    Canvas::Impl& d = canvas_impl(*canvas_);
    std::lock_guard g(d.m);
    shown_ = d.img.copy();
    d.dirty = QRect();
    d.on_change = [this] {
        // Runs with the canvas mutex held, hence it just queues. The flag lets a burst of drawing
        // calls cause a single pull().
        if (!pending_.exchange(true)) QMetaObject::invokeMethod(this, [this] { pull(); }, Qt::QueuedConnection);
    };
}

// Unhooks under the mutex, so the canvas cannot be calling on_change while the view goes away. The
// canvas must still exist at this point.
CanvasView::~CanvasView() {
    Canvas::Impl& d = canvas_impl(*canvas_);
    std::lock_guard g(d.m);
    d.on_change = nullptr;
}

void CanvasView::pull() {
    // Cleared before the copy: a change made after the copy then queues a new pull(). Clearing it
    // afterwards could lose that change.
    pending_ = false;
    QRect changed;
    {
        Canvas::Impl& d = canvas_impl(*canvas_);
        std::lock_guard g(d.m);
        // After a resize the old copy has the wrong size, so the whole image is taken whatever
        // dirty says.
        if (shown_.size() != d.img.size()) {
            shown_ = d.img.copy();
            changed = shown_.rect();
        } else if (!d.dirty.isEmpty()) {
            QPainter p(&shown_);
            // Source mode replaces the pixels instead of blending them over the old ones.
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(d.dirty.topLeft(), d.img, d.dirty);
            changed = d.dirty;
        }
        d.dirty = QRect();
    }
    if (!changed.isEmpty()) update(changed);
}

// Needs no lock, as shown_ is used on the window thread alone; a repaint can thus run while the
// program draws.
void CanvasView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, shown_);
}

ChildView::ChildView(Canvas* canvas, QWidget* parent) : CanvasView(canvas, parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt reports moves just while a button is down.
    setMouseTracking(true);
}

bool ChildView::event(QEvent* e) {
    // Keys come here before Qt's focus chain, so Tab reaches the window procedure.
    switch (e->type()) {
        case QEvent::KeyPress: key(static_cast<QKeyEvent*>(e), true); return true;
        case QEvent::KeyRelease: key(static_cast<QKeyEvent*>(e), false); return true;
        // Accepting this makes Qt send the key on as a normal key press instead of using it as a
        // shortcut.
        case QEvent::ShortcutOverride: e->accept(); return true;
        default: return CanvasView::event(e);
    }
}

void ChildView::keyPressEvent(QKeyEvent* e) { key(e, true); }
void ChildView::keyReleaseEvent(QKeyEvent* e) { key(e, false); }

// A press can give two messages, delivered one after the other before Qt's event ends. Accepting
// the event keeps it from going on to the parent widget.
void ChildView::key(QKeyEvent* e, bool press) {
    for (const Message& m : translate_qt_key(*e, press)) deliver_input(kChild, m);
    e->accept();
}

// Qt's buttons() gives the state after the event, as Windows does: a left press with Shift carries
// MK_LBUTTON and MK_SHIFT, its release MK_SHIFT alone. Positions count from the view's top left
// corner.
void ChildView::mouse(QMouseEvent* e, std::uint32_t message) {
    std::uint32_t w = 0;
    Qt::MouseButtons b = e->buttons();
    if (b & Qt::LeftButton) w |= MK_LBUTTON;
    if (b & Qt::RightButton) w |= MK_RBUTTON;
    if (b & Qt::MiddleButton) w |= MK_MBUTTON;
    if (e->modifiers() & Qt::ShiftModifier) w |= MK_SHIFT;
    if (e->modifiers() & Qt::ControlModifier) w |= MK_CONTROL;
    QPoint p = e->position().toPoint();
    deliver_input(kChild, Message{message, w, static_cast<LParam>(mouse_lparam(p.x(), p.y()))});
    e->accept();
}

void ChildView::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) mouse(e, WM_LBUTTONDOWN);
    else if (e->button() == Qt::RightButton) mouse(e, WM_RBUTTONDOWN);
}
void ChildView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) mouse(e, WM_LBUTTONUP);
    else if (e->button() == Qt::RightButton) mouse(e, WM_RBUTTONUP);
}
void ChildView::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) mouse(e, WM_LBUTTONDBLCLK);
    else if (e->button() == Qt::RightButton) mouse(e, WM_RBUTTONDBLCLK);
}
void ChildView::mouseMoveEvent(QMouseEvent* e) { mouse(e, WM_MOUSEMOVE); }

// Closing must not delete the frame, because run() holds the pointer and deletes it itself.
FrameWindow::FrameWindow() { setAttribute(Qt::WA_DeleteOnClose, false); }

void FrameWindow::closeEvent(QCloseEvent* e) {
    // The window stays; its procedure decides (the programs take it as Esc).
    e->ignore();
    deliver(kFrame, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// ---------------------------------------------------------------- configuration

Size set_child_size(int width, int height) {
    width = std::clamp(width, 1, kMaxChildSize);
    height = std::clamp(height, 1, kMaxChildSize);
    g_child_w = width;
    g_child_h = height;
    if (g_screen) g_screen->resize(width, height);
    on_gui([=] {
        gui.child->setFixedSize(width, height);
        // Takes over the resized canvas right away instead of waiting for a queued pull().
        gui.child->pull();
        gui.frame->adjustSize();
    });
    return Size{width, height};
}

Size child_size() { return Size{g_child_w.load(), g_child_h.load()}; }

// The text is kept for both windows, but just the frame shows it. The lock ends before on_gui(),
// because the window thread takes the same mutex for its lookups.
void set_window_text(Hwnd h, const std::string& utf8) {
    {
        ProcTable& t = procs();
        std::lock_guard g(t.m);
        t.texts[h] = utf8;
    }
    if (h == kFrame) on_gui([&] { gui.frame->setWindowTitle(QString::fromStdString(utf8)); });
}

std::string window_text(Hwnd h) {
    ProcTable& t = procs();
    std::lock_guard g(t.m);
    auto it = t.texts.find(h);
    return it == t.texts.end() ? std::string() : it->second;
}

void move_window(Hwnd h, int x, int y) {
    if (h == kFrame) on_gui([=] { gui.frame->move(x, y); });
}

// Either handle shows or hides the whole frame, as the child fills it. The focus goes to the
// child, which is the widget that takes the keys.
void show_window(Hwnd h, bool show) {
    if (h != kFrame && h != kChild) return;
    on_gui([=] {
        if (show) {
            gui.frame->show();
            gui.child->setFocus();
        } else {
            gui.frame->hide();
        }
    });
}

// Qt stacks override cursors. The flag keeps the stack at one, so two calls with true are undone
// by a single call with false.
void set_wait_cursor(bool wait) {
    on_gui([=] {
        if (wait && !gui.wait_cursor) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        if (!wait && gui.wait_cursor) QGuiApplication::restoreOverrideCursor();
        gui.wait_cursor = wait;
    });
}

// ---------------------------------------------------------------- menus

namespace {

// Qt reads a single & as the mark of a shortcut letter; doubled, it is shown as it is: "A & B" is
// passed as "A && B".
QString menu_label(const std::string& s) {
    return QString::fromStdString(s).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void add_entries(QMenu* menu, const std::vector<MenuItem>& items, const std::map<int, std::uint32_t>& states) {
    for (const MenuItem& it : items) {
        if (it.separator) {
            menu->addSeparator();
        } else if (!it.popup.empty()) {
            add_entries(menu->addMenu(menu_label(it.label)), it.popup, states);
        } else {
            QAction* a = menu->addAction(menu_label(it.label));
            int id = it.id;
            auto st = states.find(id);
            // Either of the two state bits switches the entry off.
            a->setEnabled(st == states.end() || st->second == 0);
            QObject::connect(a, &QAction::triggered, [id] { deliver(kFrame, WM_COMMAND, static_cast<WParam>(id), 0); });
            // Remembered so that enable_menu_item() can change the entry without a rebuild. Of
            // entries sharing an id, the last one is kept.
            gui.actions[id] = a;
        }
    }
}

// Window thread: the frame's menu bar from the current menu.
void rebuild_menu_bar() {
    QMenuBar* bar = gui.frame->menuBar();
    bar->clear();
    // Goes together with clear(): the pointers of the old entries must not be used any more.
    gui.actions.clear();
    MenuRec rec;
    bool have = false;
    {
        Menus& ms = menus();
        std::lock_guard g(ms.m);
        auto it = ms.menus.find(ms.current);
        if (it != ms.menus.end()) {
            // Copied so that the widgets are built without the mutex held.
            rec = it->second;
            have = true;
        }
    }
    bar->setVisible(have);
    if (!have) return;
    for (const MenuItem& it : rec.bar) {
        if (it.separator) continue;
        if (!it.popup.empty()) {
            add_entries(bar->addMenu(menu_label(it.label)), it.popup, rec.states);
        } else {
            QAction* a = bar->addAction(menu_label(it.label));
            int id = it.id;
            auto st = rec.states.find(id);
            a->setEnabled(st == rec.states.end() || st->second == 0);
            QObject::connect(a, &QAction::triggered, [id] { deliver(kFrame, WM_COMMAND, static_cast<WParam>(id), 0); });
            gui.actions[id] = a;
        }
    }
}

}  // namespace

// Makes a record but shows nothing until set_menu(). The items are copied, so the caller's list
// may go.
Hmenu create_menu(const std::vector<MenuItem>& bar) {
    Menus& ms = menus();
    std::lock_guard g(ms.m);
    Hmenu h = ms.next++;
    MenuRec& rec = ms.menus[h];
    rec.bar = bar;
    collect_states(bar, rec.states);
    return h;
}

void destroy_menu(Hmenu h) {
    bool was_current = false;
    {
        Menus& ms = menus();
        std::lock_guard g(ms.m);
        ms.menus.erase(h);
        if (ms.current == h) {
            ms.current = 0;
            was_current = true;
        }
    }
    // Queued, so the old bar may stay visible for a moment after the return; set_menu() waits for
    // its rebuild instead.
    if (was_current) post_gui([] { rebuild_menu_bar(); });
}

void set_menu(Hwnd frame, Hmenu h) {
    if (frame != kFrame) return;
    {
        Menus& ms = menus();
        std::lock_guard g(ms.m);
        // An unknown handle counts as 0, which hides the bar.
        ms.current = ms.menus.count(h) ? h : 0;
    }
    on_gui([] { rebuild_menu_bar(); });
}

Hmenu get_menu(Hwnd frame) {
    if (frame != kFrame) return 0;
    Menus& ms = menus();
    std::lock_guard g(ms.m);
    return ms.current;
}

// Returns the state before the call, or -1 for an unknown menu or id. On an enabled item,
// MF_GRAYED returns 0, and a second such call returns MF_GRAYED. The record is changed at once,
// even for a menu that is not shown, and the visible entry follows through the queue.
int enable_menu_item(Hmenu h, int id, std::uint32_t state) {
    int prev;
    bool current;
    std::uint32_t s = state & (MF_GRAYED | MF_DISABLED);
    {
        Menus& ms = menus();
        std::lock_guard g(ms.m);
        auto it = ms.menus.find(h);
        if (it == ms.menus.end()) return -1;
        auto st = it->second.states.find(id);
        if (st == it->second.states.end()) return -1;
        prev = static_cast<int>(st->second);
        st->second = s;
        current = ms.current == h;
    }
    if (current) {
        post_gui([id, s] {
            // Looked up when the call runs, since the bar may have been rebuilt in the meantime.
            auto a = gui.actions.find(id);
            if (a != gui.actions.end()) a->second->setEnabled(s == 0);
        });
    }
    return prev;
}

int menu_item_state(Hmenu h, int id) {
    Menus& ms = menus();
    std::lock_guard g(ms.m);
    auto it = ms.menus.find(h);
    if (it == ms.menus.end()) return -1;
    auto st = it->second.states.find(id);
    return st == it->second.states.end() ? -1 : static_cast<int>(st->second);
}

// ---------------------------------------------------------------- timers, mouse, metrics

bool set_timer(Hwnd h, int id, int period_ms) {
    if (!gui.active || period_ms <= 0) return false;
    on_gui([=] {
        auto key = std::make_pair(h, id);
        auto it = gui.timers.find(key);
        if (it != gui.timers.end()) delete it->second;
        QTimer* t = new QTimer(gui.ctx);
        QObject::connect(t, &QTimer::timeout, [h, id] {
            // In a scripted run timers still fire but send nothing, so that the messages do not
            // depend on real time.
            if (!script_active()) deliver(h, WM_TIMER, static_cast<WParam>(id), 0);
        });
        t->start(period_ms);
        gui.timers[key] = t;
    });
    return true;
}

// False means that there was no such timer, or that no run is active.
bool kill_timer(Hwnd h, int id) {
    bool found = false;
    on_gui([&] {
        auto it = gui.timers.find(std::make_pair(h, id));
        if (it == gui.timers.end()) return;
        delete it->second;
        gui.timers.erase(it);
        found = true;
    });
    return found;
}

MouseNow mouse_now() {
    MouseNow m;
    m.x = g_mouse.x;
    m.y = g_mouse.y;
    m.left_down = g_mouse.left;
    m.right_down = g_mouse.right;
    // Reads and clears in one step, so a press is reported to one query and a new press cannot get
    // lost between the two.
    m.right_pressed_since_last_query = g_mouse.right_pressed.exchange(false);
    return m;
}

// Apart from the screen size, these are fixed pixel values and not the host's, so layouts computed
// from them are the same on different desktops. An unknown index gives 0.
int system_metric(int index) {
    switch (index) {
        case SM_CXSCREEN: return g_screen_w;
        case SM_CYSCREEN: return g_screen_h;
        case SM_CYCAPTION: return 19;
        case SM_CXBORDER: case SM_CYBORDER: return 1;
        case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
        case SM_CYMENU: return 19;
        case SM_CXFRAME: case SM_CYFRAME: return 4;
        default: return 0;
    }
}

// Changes what system_metric() reports, not a real screen. reset_state() leaves it alone, so it
// may be set before run().
void set_screen_size(int width, int height) {
    g_screen_w = width;
    g_screen_h = height;
}

int screen_bits_per_pixel() { return 32; }

bool clipboard_set_text(const std::string& utf8) {
    bool ok = false;
    on_gui([&] {
        if (QClipboard* c = QGuiApplication::clipboard()) {
            c->setText(QString::fromStdString(utf8));
            ok = true;
        }
    });
    return ok;
}

namespace {
std::atomic<long> g_beeps{0};
}

// Counted even when no sound is made, so beeps() also works offscreen.
void beep() {
    ++g_beeps;
    if (gui.offscreen || !gui_context()) return;
    on_gui([] { QApplication::beep(); });
}

long beeps() { return g_beeps.load(); }

// Empty when the clipboard holds no text or no run is active, which differs from a text of length
// zero.
std::optional<std::string> clipboard_text() {
    std::optional<std::string> r;
    on_gui([&] {
        QClipboard* c = QGuiApplication::clipboard();
        if (!c) return;
        const QMimeData* m = c->mimeData();
        if (m && m->hasText()) r = c->text().toStdString();
    });
    return r;
}

// ---------------------------------------------------------------- events and the wait

PendingEvent& pending_event() { return g_event; }

// May return early on a notification, so the caller must test again for what it waits for. Times
// are held to 0 to 500 ms: 2000 waits at most 500.
void wait_a_moment(int timeout_ms) {
    WaitState& w = wait_state();
    std::unique_lock lock(w.m);
    w.cv.wait_for(lock, std::chrono::milliseconds(std::clamp(timeout_ms, 0, 500)));
}

// Must follow the storing of the event. The brief lock serves the same purpose as in
// request_quit().
void event_stored() {
    WaitState& w = wait_state();
    { std::lock_guard g(w.m); }
    w.cv.notify_all();
}

// The unit's messages go through one queued call, so real input cannot come between them.
void post_script_unit(ScriptUnit unit) {
    WaitState& w = wait_state();
    {
        std::lock_guard g(w.m);
        // Set before posting: otherwise the window thread could clear the flag first, and setting
        // it afterwards would leave the program waiting.
        w.in_flight = true;
    }
    post_gui([u = std::move(unit)] {
        for (const Message& m : u.messages) deliver_input(u.target, m);
        WaitState& ws = wait_state();
        {
            std::lock_guard g(ws.m);
            ws.in_flight = false;
            ws.delivered = true;
        }
        ws.cv.notify_all();
    });
}

// True means that an event or a command is pending. Without a script it waits up to the timeout,
// held to 500 ms; with one it ignores the timeout and goes by the delivery of units. A pending
// quit leaves through exit_program() instead of returning.
bool wait_for_event(int timeout_ms) {
    auto has_event = [] {
        return g_event.ready.load(std::memory_order_acquire) != 0 ||
               g_event.command.load(std::memory_order_acquire) != 0;
    };
    // The window thread must not wait here, since it is the one that delivers events.
    if (!gui.active || on_window_thread()) return has_event();
    timeout_ms = std::clamp(timeout_ms, 0, 500);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    WaitState& w = wait_state();
    std::unique_lock lk(w.m);
    for (;;) {
        if (int q = g_quit.load(); q >= 0) {
            lk.unlock();
            exit_program(q);
        }
        if (script_active()) {
            // One scripted unit at a time, and the program sees it only once it is
            // delivered whole.
            if (w.in_flight) {
                // Notifications also arrive while a unit is half delivered, from event_stored();
                // going round again tests in_flight and keeps waiting.
                w.cv.wait_for(lk, std::chrono::milliseconds(100));
                continue;
            }
            if (w.delivered) {
                // Used up here, so one unit ends one wait. The result may be false: a unit need
                // not leave an event behind.
                w.delivered = false;
                return has_event();
            }
            if (has_event()) return true;
            // post_script_unit() takes the same mutex, which cannot be locked twice by one thread.
            // After relocking, the loop starts over and tests the quit code again.
            lk.unlock();
            ScriptUnit u = script_next_unit();
            post_script_unit(std::move(u));
            lk.lock();
            continue;
        }
        if (has_event()) return true;
        if (w.cv.wait_until(lk, deadline) == std::cv_status::timeout) return has_event();
    }
}

// ---------------------------------------------------------------- dumps and the clock

Canvas& screen() { return *g_screen; }

// Writes the screen twice under one name, as text and as a picture. The folder ORV_SCREEN must
// exist, as it is not created here; without it, the name is relative to the current folder.
void write_dump(const std::string& name) {
    const char* folder = std::getenv("ORV_SCREEN");
    std::string base = (folder && *folder) ? std::string(folder) + "/" + name : name;
    {
        std::ofstream out(base + ".txt", std::ios::binary | std::ios::trunc);
        out << g_screen->shadow().rows_utf8();
        // Closed before the test, so that an error in writing out the last buffered bytes is
        // noticed too.
        out.close();
        if (!out) std::fprintf(stderr, "orv: dump %s: cannot write %s.txt\n", name.c_str(), base.c_str());
    }
    g_screen->save_png(base + ".png");
}

bool scripted() { return script_active(); }

bool unattended() { return script_active() || gui.offscreen; }

bool local_time_fixed() { return script_active() && script_time().has_value(); }

// A script's own time comes first, which makes its output repeatable; without one, even a scripted
// run uses the clock.
LocalTime local_time() {
    if (script_active()) {
        if (std::optional<LocalTime> t = script_time()) return *t;
    }
    auto now = std::chrono::system_clock::now();
    std::time_t tt = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&tt, &tm);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    // tm counts years from 1900 and months from 0. The last field is in hundredths: 987 ms gives
    // 98.
    return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                     static_cast<int>(ms / 10)};
}

// ---------------------------------------------------------------- run

namespace {

// Cuts the folder and everything from the first dot, then lowers the case: "bin/Demo.v2.exe" gives
// "demo". A null argument gives an empty name.
std::string default_program_name(const char* argv0) {
    std::string s = argv0 ? argv0 : "";
    std::size_t slash = s.find_last_of("/\\");
    if (slash != std::string::npos) s.erase(0, slash + 1);
    std::size_t dot = s.find('.');
    if (dot != std::string::npos) s.erase(dot);
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Qt's own notes go to standard error as usual, except the offscreen plugin's remarks
// on features it lacks, which say nothing about the program and would mix with the
// lines scripted runs are checked by.
void qt_messages(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (text.startsWith(QLatin1String("This plugin does not support"))) return;
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    if (type == QtFatalMsg) std::abort();
}

// Makes a second run() in the same process start like the first. Menu numbers go on counting, so a
// handle from an earlier run does not match a new menu.
void reset_state() {
    g_quit = -1;
    g_event.scan = 0;
    g_event.chr = 0;
    g_event.kind = 0;
    g_event.command = 0;
    g_event.ready = 0;
    g_event.mouse_message = 0;
    g_event.mouse_wparam = 0;
    g_event.mouse_lparam = 0;
    g_mouse.x = 0;
    g_mouse.y = 0;
    g_mouse.left = false;
    g_mouse.right = false;
    g_mouse.right_pressed = false;
    {
        WaitState& w = wait_state();
        std::lock_guard g(w.m);
        w.in_flight = false;
        w.delivered = false;
    }
    {
        ProcTable& t = procs();
        std::lock_guard g(t.m);
        t.procs.clear();
        t.texts.clear();
        // These entries make the two handles valid for set_window_proc(), so they must be in place
        // before the program starts.
        t.procs[kFrame] = frame_default_proc;
        t.procs[kChild] = child_default_proc;
    }
    {
        Menus& ms = menus();
        std::lock_guard g(ms.m);
        ms.menus.clear();
        ms.current = 0;
    }
    g_child_w = 640;
    g_child_h = 480;
}

}  // namespace

// Returns the program's code, 1 if a run is already active, or 2 for a script or script time that
// cannot be used. The script is dealt with before Qt starts, so these early returns have nothing
// to take down.
int run(int argc, char** argv, ProgramMain main, const RunOptions& options) {
    if (gui.active) {
        std::fprintf(stderr, "orv: the window system is already running\n");
        return 1;
    }
    // With no display named, the offscreen plugin is chosen. This must come before QApplication is
    // made, which reads the variable.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        // The folder Qt would take anyway, made beforehand so that it does not warn on
        // standard error, which scripted runs keep for their own lines.
        std::string dir = "/tmp/runtime-" + std::to_string(getuid());
        if (mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST) setenv("XDG_RUNTIME_DIR", dir.c_str(), 0);
    }

    std::string name = options.program_name.empty() ? default_program_name(argc > 0 ? argv[0] : nullptr)
                                                    : options.program_name;
    script_reset();
    // The path in the options goes before ORV_SCRIPT, and that before the folder ORV_SCRIPTS,
    // where the file is named after the program: "demo" looks for demo.txt. That last file may be
    // missing.
    std::string path = options.script_path;
    bool must_exist = true;
    if (path.empty()) {
        if (const char* s = std::getenv("ORV_SCRIPT"); s && *s) {
            path = s;
            unsetenv("ORV_SCRIPT");  // not for the programs this one starts
        } else if (const char* f = std::getenv("ORV_SCRIPTS"); f && *f) {
            path = std::string(f) + "/" + name + ".txt";
            must_exist = false;
        }
    }
    if (!path.empty() && !script_load_file(path, must_exist)) return 2;
    if (script_active()) {
        if (const char* t = std::getenv("ORV_TIME"); t && *t && !script_set_time(t)) {
            std::fprintf(stderr, "orv: ORV_TIME \"%s\" is not dd.mm.yyyy hh:mm:ss\n", t);
            return 2;
        }
    }

    reset_state();
    QtMessageHandler previous_handler = qInstallMessageHandler(qt_messages);
    // QApplication keeps a reference to this count and may change it, so it gets its own variable,
    // which outlives it.
    int qt_argc = argc;
    auto app = std::make_unique<QApplication>(qt_argc, argv);
    // The application takes the user's locale; numbers in files and on the screen are
    // written and read with a decimal point, whatever the desktop's language.
    std::setlocale(LC_NUMERIC, "C");
    // The loop is ended by the program thread's last post, not by windows going away.
    QApplication::setQuitOnLastWindowClosed(false);
    gui.offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
    // Made on this thread, so calls queued to it run here.
    gui.ctx = new QObject;
    gui.thread = std::this_thread::get_id();
    // The canvas comes before the view, which copies it and hooks into it on construction.
    g_screen = std::make_unique<Canvas>(g_child_w, g_child_h);
    gui.frame = new FrameWindow;
    gui.child = new ChildView(g_screen.get(), gui.frame);
    gui.child->setFixedSize(g_child_w, g_child_h);
    gui.frame->setCentralWidget(gui.child);
    gui.frame->menuBar()->setVisible(false);
    // Comes last: from here on on_gui() and post_gui() use the objects above.
    gui.active = true;

    std::atomic<int> code{0};
    // An exception that left the thread function would end the process, so they are caught here.
    // ProgramExit is the normal way out for exit_program() and sets the code without a message.
    std::thread program([&] {
        int c = 0;
        try {
            c = main(argc, argv);
        } catch (const ProgramExit& e) {
            c = e.code;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "orv: the program ended on an error: %s\n", e.what());
            c = 1;
        } catch (...) {
            std::fprintf(stderr, "orv: the program ended on an unknown error\n");
            c = 1;
        }
        code = c;
        std::fflush(stdout);
        // Posted after main has returned, so calls the program queued before it still run before
        // the loop ends.
        post_gui([] { QCoreApplication::exit(0); });
    });
    app->exec();
    program.join();

    // The timers are children of gui.ctx, so they go first; deleting gui.ctx before them would
    // leave dead pointers in the map.
    for (auto& t : gui.timers) delete t.second;
    gui.timers.clear();
    gui.actions.clear();
    if (gui.wait_cursor) QGuiApplication::restoreOverrideCursor();
    gui.wait_cursor = false;
    gui.active = false;
    // Must come before g_screen.reset(), as the view's destructor unhooks itself from the canvas,
    // and before app.reset(), as widgets need a living application.
    delete gui.frame;  // the child view with it
    gui.frame = nullptr;
    gui.child = nullptr;
    delete gui.ctx;
    gui.ctx = nullptr;
    g_screen.reset();
    app.reset();
    qInstallMessageHandler(previous_handler);
    script_reset();
    return code;
}

}  // namespace orv::ui
