/*
 * Shows message boxes and modal dialogs in Qt, with Win32-style messages and return values.
 * dialog_box registers a session under a new handle, builds the widgets on the window thread,
 * sends WM_INITDIALOG and then delivers control messages to the dialog procedure until end_dialog
 * is called. The procedure runs on the thread that called dialog_box: on the window thread it is
 * called straight from the Qt signal, on another thread it takes messages from a queue. The item
 * and list functions find the session by handle and do their work on the window thread. In
 * unattended runs, scripted answers take the place of clicks.
 */
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>

#include "platform/ui/dialogs.h"
#include "platform/ui/qt_internal.h"
#include "platform/win/messages.h"

namespace orv::ui {

using namespace orv::win;

// ---------------------------------------------------------------- message boxes

namespace {

struct BoxButton {
    int id;
    const char* label;
    QMessageBox::ButtonRole role;
};

// Buttons in the order shown. The order matters beyond layout: message_box uses the position both
// for the default button and for a scripted answer. MB_OK and unknown types fall to the single OK
// button.
std::vector<BoxButton> box_buttons(std::uint32_t type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL: return {{IDOK, "OK", QMessageBox::AcceptRole}, {IDCANCEL, "Abbrechen", QMessageBox::RejectRole}};
        case MB_ABORTRETRYIGNORE:
            return {{IDABORT, "Abbrechen", QMessageBox::RejectRole},
                    {IDRETRY, "Wiederholen", QMessageBox::AcceptRole},
                    {IDIGNORE, "Ignorieren", QMessageBox::AcceptRole}};
        case MB_YESNOCANCEL:
            return {{IDYES, "Ja", QMessageBox::YesRole},
                    {IDNO, "Nein", QMessageBox::NoRole},
                    {IDCANCEL, "Abbrechen", QMessageBox::RejectRole}};
        case MB_YESNO: return {{IDYES, "Ja", QMessageBox::YesRole}, {IDNO, "Nein", QMessageBox::NoRole}};
        case MB_RETRYCANCEL:
            return {{IDRETRY, "Wiederholen", QMessageBox::AcceptRole}, {IDCANCEL, "Abbrechen", QMessageBox::RejectRole}};
        default: return {{IDOK, "OK", QMessageBox::AcceptRole}};
    }
}

// Flattens text for a one-line log entry. Each CR and each LF becomes its own blank, and anything
// over 70 bytes is cut there and given three dots, so the result has at most 73 bytes.
std::string one_line(const std::string& s) {
    std::string r;
    for (char c : s) r += (c == '\n' || c == '\r') ? ' ' : c;
    if (r.size() > 70) r = r.substr(0, 70) + "...";
    return r;
}

}  // namespace

int message_box(Hwnd, const std::string& text, const std::string& caption, std::uint32_t type) {
    std::vector<BoxButton> buttons = box_buttons(type);
    // The default-button bits become a zero-based index: MB_DEFBUTTON2 is 0x100, and 0x100 >> 8 is
    // 1. An index beyond the last button, such as MB_DEFBUTTON3 on a plain OK box, falls back to
    // the first.
    std::size_t def = (type & MB_DEFMASK) >> 8;
    if (def >= buttons.size()) def = 0;
    if (unattended() || !gui_context()) {
        // A scripted answer is the button's position counted from 1, not its id: 2 on a
        // Yes/No/Cancel box returns IDNO. An answer out of range is used up and reported, and the
        // default button is returned instead.
        if (std::optional<int> a = script_take_answer()) {
            if (*a >= 1 && static_cast<std::size_t>(*a) <= buttons.size()) return buttons[static_cast<std::size_t>(*a - 1)].id;
            std::fprintf(stderr, "orv: message box \"%s\" has no button %d\n", one_line(caption).c_str(), *a);
        }
        std::fprintf(stderr, "orv: message box \"%s\" (\"%s\") without an answer: default button %zu (%s)\n",
                     one_line(caption).c_str(), one_line(text).c_str(), def + 1, buttons[def].label);
        return buttons[def].id;
    }
    // Preset to the default, so the caller gets a valid id even if the box closes with no button
    // recorded as clicked.
    int answer = buttons[def].id;
    on_gui([&] {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        switch (type & MB_ICONMASK) {
            case MB_ICONHAND: icon = QMessageBox::Critical; break;
            case MB_ICONQUESTION: icon = QMessageBox::Question; break;
            case MB_ICONEXCLAMATION: icon = QMessageBox::Warning; break;
            case MB_ICONASTERISK: icon = QMessageBox::Information; break;
            default: break;
        }
        QMessageBox box(icon, QString::fromStdString(caption), QString::fromStdString(text), QMessageBox::NoButton,
                        QApplication::activeWindow());
        std::vector<QPushButton*> qb;
        for (const BoxButton& b : buttons) qb.push_back(box.addButton(QString::fromUtf8(b.label), b.role));
        box.setDefaultButton(qb[def]);
        // Escape and the window's close button answer Cancel, or the only button there is. For
        // other sets, such as Yes/No, no escape button is set here and the choice is left to Qt.
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i].id == IDCANCEL || buttons.size() == 1) box.setEscapeButton(qb[i]);
        box.exec();
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (box.clickedButton() == qb[i]) answer = buttons[i].id;
    });
    return answer;
}

// ---------------------------------------------------------------- dialogs

namespace {

// One control of an open dialog. The widget is a child of the dialog widget and is deleted with
// it; the canvas, present just for pictures, belongs to this record and must outlive the view that
// shows it.
struct ControlRec {
    DialogControl control;
    QWidget* widget = nullptr;  // window thread
    std::unique_ptr<Canvas> canvas;
};

class DialogWidget;

// State of one open dialog, shared by the procedure's thread and the window thread. The controls
// vector is filled before the widgets are built and must not grow afterwards, because pointers to
// its records are handed out.
struct Session {
    Hwnd h = 0;
    DlgProc proc = nullptr;
    std::string title;
    // Set once before the widgets exist; decides whether dispatch calls the procedure directly or
    // queues the message.
    bool proc_on_gui = false;
    // The button pressed when a script has no answer left: the first DefButton of the template,
    // else IDOK.
    int default_id = IDOK;
    bool has_default = false;

    // Guards queue and ended; result is written under it together with ended. It must not be held
    // while the procedure runs, since the procedure may call end_dialog, which locks it again.
    std::mutex m;
    std::condition_variable cv;
    std::deque<Message> queue;
    bool ended = false;
    LResult result = 0;

    DialogWidget* widget = nullptr;  // window thread
    // Set just while dialog_box runs its nested event loop on the window thread; null otherwise.
    QEventLoop* loop = nullptr;
    std::vector<ControlRec> controls;

    // Gives the first record with this id, or null. Controls with id -1 may repeat, so of those
    // just the first can be reached.
    ControlRec* control(int id) {
        for (ControlRec& c : controls)
            if (c.control.id == id) return &c;
        return nullptr;
    }
};

// Open dialogs by handle. Handles count up from 1000 and are not given back, so a handle kept
// after its dialog has gone finds no session.
struct Sessions {
    std::mutex m;
    std::map<Hwnd, std::shared_ptr<Session>> map;
    Hwnd next = 1000;
};
Sessions& sessions() {
    static Sessions s;
    return s;
}

// Returns a shared pointer so that the session stays alive while the caller uses it, even if its
// dialog is removed from the map meanwhile. The map's lock is released on return, so callers can
// go on to wait for the window thread without holding it.
std::shared_ptr<Session> find(Hwnd h) {
    Sessions& s = sessions();
    std::lock_guard g(s.m);
    auto it = s.map.find(h);
    return it == s.map.end() ? nullptr : it->second;
}

// Packs dialog and control id into one number instead of looking up a window: dialog 1000 with
// control 5 gives 1000 * 65536 + 5 = 65536005. The mask keeps a negative id out of the dialog's
// half; -1 becomes 65535.
LParam control_handle(Hwnd dialog, int id) { return static_cast<LParam>((dialog << 16) | (id & 0xFFFF)); }

void call_proc(Session& s, std::uint32_t msg, WParam w, LParam l);

// Window thread: a message from a control, for the procedure on its thread.
void dispatch(Session& s, std::uint32_t msg, WParam w, LParam l) {
    {
        // The lock ends with this block, before the direct call below: call_proc and end_dialog
        // take the same mutex, which is not recursive. Messages arriving after the end are
        // dropped, so a late click does not reach the procedure.
        std::lock_guard g(s.m);
        if (s.ended) return;
        if (!s.proc_on_gui) {
            s.queue.push_back({msg, w, l});
            s.cv.notify_all();
            return;
        }
    }
    try {
        call_proc(s, msg, w, l);
    } catch (const ProgramExit& e) {
        // The exception must not travel up through Qt's event handling, from which this was
        // called. The exit code is passed on as a quit request and the dialog ends with 0, so that
        // its loop returns.
        request_quit(e.code);
        end_dialog(s.h, 0);
    }
}

// The control need not exist: the handle is computed from the id, so Escape can send IDCANCEL in a
// dialog without a Cancel button.
void command(Session& s, int id, int notification) {
    dispatch(s, WM_COMMAND, make_wparam(id, notification), control_handle(s.h, id));
}

// Turns Qt's own ways of closing a dialog into messages, leaving it to the procedure whether the
// dialog ends. The window disappears when end_dialog hides it, not when the user presses Escape or
// the close button.
class DialogWidget : public QDialog {
public:
    DialogWidget(Session* s, QWidget* parent) : QDialog(parent), s_(s) {}

    void reject() override { command(*s_, IDCANCEL, BN_CLICKED); }

protected:
    void closeEvent(QCloseEvent* e) override {
        // Ignoring the event keeps the window open while the procedure decides; accepting it would
        // hide the window with the session still running.
        e->ignore();
        dispatch(*s_, WM_CLOSE, 0, 0);
    }
    void keyPressEvent(QKeyEvent* e) override {
        // Without a default button QDialog would do nothing on Return, so IDOK is sent. With one,
        // the base class clicks it.
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !s_->has_default) {
            command(*s_, IDOK, BN_CLICKED);
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    Session* s_;
};

// Calls the procedure, a null one counting as answering 0. An unhandled WM_CLOSE (answer 0) is
// followed by a Cancel command, which is how the close button works for procedures that handle
// just IDCANCEL.
void call_proc(Session& s, std::uint32_t msg, WParam w, LParam l) {
    LResult r = s.proc ? s.proc(s.h, msg, w, l) : 0;
    if (msg == WM_CLOSE && r == 0) {
        bool ended;
        {
            std::lock_guard g(s.m);
            ended = s.ended;
        }
        // The procedure may have ended the dialog during WM_CLOSE and still answered 0; the check
        // keeps it from getting a command afterwards.
        if (!ended && s.proc) s.proc(s.h, WM_COMMAND, make_wparam(IDCANCEL, BN_CLICKED), control_handle(s.h, IDCANCEL));
    }
}

// Window thread.
void build(Session& s, const DialogTemplate& t) {
    QWidget* parent = QApplication::activeWindow();
    auto* d = new DialogWidget(&s, parent);
    s.widget = d;
    d->setWindowTitle(QString::fromStdString(t.title));
    d->setFixedSize(std::max(t.width, 1), std::max(t.height, 1));
    d->setModal(true);
    for (ControlRec& c : s.controls) {
        const DialogControl& sp = c.control;
        QString text = QString::fromStdString(sp.text);
        int id = sp.id;
        // The signal handlers keep this raw pointer. That holds because dialog_box destroys the
        // widgets before it lets go of the session.
        Session* sp_s = &s;
        switch (sp.kind) {
            case ControlKind::Static: {
                auto* w = new QLabel(text, d);
                w->setWordWrap(true);
                w->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                c.widget = w;
                break;
            }
            case ControlKind::Edit: {
                auto* w = new QLineEdit(text, d);
                // textEdited reports typing by the user but not setText, so filling the field from
                // the procedure sends no EN_CHANGE.
                QObject::connect(w, &QLineEdit::textEdited, [sp_s, id] { command(*sp_s, id, EN_CHANGE); });
                c.widget = w;
                break;
            }
            case ControlKind::ListBox: {
                auto* w = new QListWidget(d);
                w->setSelectionMode(QAbstractItemView::SingleSelection);
                // The selection, not the focus frame, is what a list box reports.
                QObject::connect(w, &QListWidget::itemSelectionChanged, [sp_s, id] { command(*sp_s, id, LBN_SELCHANGE); });
                QObject::connect(w, &QListWidget::itemDoubleClicked, [sp_s, id] { command(*sp_s, id, LBN_DBLCLK); });
                c.widget = w;
                break;
            }
            case ControlKind::ComboBox: {
                auto* w = new QComboBox(d);
                // activated fires on a choice by the user, even of the entry already current, and
                // not when the index is set by code.
                QObject::connect(w, &QComboBox::activated, [sp_s, id] { command(*sp_s, id, CBN_SELCHANGE); });
                c.widget = w;
                break;
            }
            case ControlKind::CheckBox: {
                auto* w = new QCheckBox(text, d);
                QObject::connect(w, &QCheckBox::clicked, [sp_s, id] { command(*sp_s, id, BN_CLICKED); });
                c.widget = w;
                break;
            }
            case ControlKind::Button:
            case ControlKind::DefButton: {
                auto* w = new QPushButton(text, d);
                // Push buttons in a QDialog are auto-default, so any of them could become the one
                // Return presses. Turning this off leaves that to the DefButton, or to the IDOK
                // rule in keyPressEvent.
                w->setAutoDefault(false);
                w->setDefault(sp.kind == ControlKind::DefButton);
                QObject::connect(w, &QPushButton::clicked, [sp_s, id] { command(*sp_s, id, BN_CLICKED); });
                c.widget = w;
                break;
            }
            case ControlKind::Picture: {
                c.widget = new CanvasView(c.canvas.get(), d);
                break;
            }
        }
        // Each kind handled above sets c.widget; a new kind has to do the same, because the
        // pointer is used here unchecked.
        c.widget->setGeometry(sp.x, sp.y, std::max(sp.width, 1), std::max(sp.height, 1));
        c.widget->setEnabled(!sp.disabled);
    }
}

void destroy(Session& s) {
    // Controls first: a picture's view lets go of its canvas.
    delete s.widget;
    // A hide posted by end_dialog may still run after this and tests the pointer for null.
    s.widget = nullptr;
    for (ControlRec& c : s.controls) c.widget = nullptr;
}

bool is_ended(Session& s) {
    std::lock_guard g(s.m);
    return s.ended;
}

// Under a script: the queued answers are clicks; then the default button, then Cancel.
void answer_by_script(Session& s) {
    while (!is_ended(s)) {
        // Here an answer is a control id, unlike the position used for message boxes.
        std::optional<int> a = script_take_answer();
        if (!a) break;
        ControlRec* c = s.control(*a);
        bool button = c && (c->control.kind == ControlKind::Button || c->control.kind == ControlKind::DefButton ||
                            c->control.kind == ControlKind::CheckBox);
        // IDOK and IDCANCEL are accepted even without such a button, as the keyboard can send them
        // too. Other ids must belong to a button or check box, else the answer is reported and
        // skipped.
        if (!button && *a != IDOK && *a != IDCANCEL) {
            std::fprintf(stderr, "orv: dialog \"%s\" has no button %d\n", one_line(s.title).c_str(), *a);
            continue;
        }
        // A real click flips the box before its command arrives, so the state is changed first.
        // check_item blocks signals, so this sends no command of its own.
        if (c && c->control.kind == ControlKind::CheckBox) check_item(s.h, *a, item_checked(s.h, *a) ? BST_UNCHECKED : BST_CHECKED);
        call_proc(s, WM_COMMAND, make_wparam(*a, BN_CLICKED), control_handle(s.h, *a));
    }
    if (is_ended(s)) return;
    std::fprintf(stderr, "orv: dialog \"%s\" without an answer: default button %d\n", one_line(s.title).c_str(),
                 s.default_id);
    // The procedure may refuse the default button, for instance over an invalid entry. Cancel is
    // tried next, unless it was the default already, and finally the dialog is ended by force so
    // that an unattended run cannot hang here.
    call_proc(s, WM_COMMAND, make_wparam(s.default_id, BN_CLICKED), control_handle(s.h, s.default_id));
    if (is_ended(s)) return;
    if (s.default_id != IDCANCEL)
        call_proc(s, WM_COMMAND, make_wparam(IDCANCEL, BN_CLICKED), control_handle(s.h, IDCANCEL));
    if (is_ended(s)) return;
    std::fprintf(stderr, "orv: dialog \"%s\" stayed open; ended with 0\n", one_line(s.title).c_str());
    end_dialog(s.h, 0);
}

}  // namespace

// Runs the dialog to its end and returns the result given to end_dialog, or -1 if it could not be
// opened. The widgets are hidden until WM_INITDIALOG has been handled, so the procedure can fill
// them unseen.
LResult dialog_box(const DialogTemplate& t, Hwnd, DlgProc proc, LParam param) {
    if (!gui_context()) return -1;
    // Ids must be unique because the controls are looked up by id; -1 is exempt, as the mark of
    // controls nobody addresses.
    for (std::size_t i = 0; i < t.controls.size(); ++i)
        for (std::size_t j = i + 1; j < t.controls.size(); ++j)
            if (t.controls[i].id == t.controls[j].id && t.controls[i].id != -1) {
                std::fprintf(stderr, "orv: dialog \"%s\": two controls with id %d\n", t.title.c_str(), t.controls[i].id);
                return -1;
            }
    auto s = std::make_shared<Session>();
    s->proc = proc;
    s->title = t.title;
    s->proc_on_gui = on_window_thread();
    for (const DialogControl& c : t.controls) {
        ControlRec r;
        r.control = c;
        if (c.kind == ControlKind::Picture) r.canvas = std::make_unique<Canvas>(std::max(c.width, 1), std::max(c.height, 1));
        if (c.kind == ControlKind::DefButton && !s->has_default) {
            s->default_id = c.id;
            s->has_default = true;
        }
        s->controls.push_back(std::move(r));
    }
    {
        Sessions& ss = sessions();
        std::lock_guard g(ss.m);
        s->h = ss.next++;
        ss.map[s->h] = s;
    }
    // Undoes the registration on every way out, including an exception thrown by the procedure.
    // The widgets go first, on the window thread, while the session they point to is still held.
    struct Cleanup {
        std::shared_ptr<Session> s;
        ~Cleanup() {
            on_gui([this] { destroy(*s); });
            Sessions& ss = sessions();
            std::lock_guard g(ss.m);
            ss.map.erase(s->h);
        }
    } cleanup{s};
    on_gui([&] {
        for (ControlRec& c : s->controls)
            if (c.canvas) c.canvas->clear(Rgb{255, 255, 255});
        build(*s, t);
    });

    // The procedure may already end the dialog here. The checks for ended below then skip showing
    // the window and entering the loop.
    call_proc(*s, WM_INITDIALOG, 0, param);
    if (unattended()) {
        answer_by_script(*s);
        return s->result;
    }
    if (!is_ended(*s)) on_gui([&] { s->widget->show(); });
    if (s->proc_on_gui) {
        // A nested event loop keeps the window thread handling input while this call waits;
        // end_dialog stops it through s->loop.
        QEventLoop loop;
        s->loop = &loop;
        if (!is_ended(*s)) loop.exec();
        s->loop = nullptr;
    } else {
        for (;;) {
            Message m;
            {
                std::unique_lock lk(s->m);
                s->cv.wait(lk, [&] { return s->ended || !s->queue.empty(); });
                // The end is tested before the queue, so messages still waiting when the dialog
                // ends are discarded.
                if (s->ended) break;
                m = s->queue.front();
                s->queue.pop_front();
            }
            // Called with the lock released, so the window thread can queue further messages while
            // the procedure works.
            call_proc(*s, m.message, m.wparam, m.lparam);
        }
    }
    return s->result;
}

void end_dialog(Hwnd dialog, LResult result) {
    std::shared_ptr<Session> s = find(dialog);
    if (!s) return;
    {
        std::lock_guard g(s->m);
        // The first call decides the result; later ones change nothing.
        if (s->ended) return;
        s->ended = true;
        s->result = result;
    }
    // Wakes the queue loop if the procedure has its own thread; the line after it stops the nested
    // event loop in the other case.
    s->cv.notify_all();
    if (s->proc_on_gui && s->loop) s->loop->quit();
    // The posted call holds its own reference to the session, which may have left the map by the
    // time it runs.
    post_gui([s] {
        if (s->widget) s->widget->hide();
    });
}

// ---------------------------------------------------------------- controls

namespace {

// Runs f on the window thread with the control's widget; nothing for an unknown id.
template <typename W, typename F>
void with(Hwnd dialog, int id, F&& f) {
    std::shared_ptr<Session> s = find(dialog);
    if (!s) return;
    // f and the callers' lambdas refer to local variables by reference, so this relies on on_gui
    // returning after the work is done. A control of another widget type than W is passed over,
    // leaving the caller's preset result.
    on_gui([&] {
        ControlRec* c = s->control(id);
        if (!c || !c->widget) return;
        if (auto* w = dynamic_cast<W*>(c->widget)) f(w);
    });
}

}  // namespace

// Works for labels, edit fields and all kinds of buttons, check boxes included; lists and combo
// boxes are left alone. Signals are blocked so that the change is not reported back as a user
// action.
void set_item_text(Hwnd dialog, int id, const std::string& utf8) {
    QString t = QString::fromStdString(utf8);
    with<QWidget>(dialog, id, [&](QWidget* w) {
        const QSignalBlocker block(w);
        if (auto* l = dynamic_cast<QLabel*>(w)) l->setText(t);
        else if (auto* e = dynamic_cast<QLineEdit*>(w)) e->setText(t);
        else if (auto* b = dynamic_cast<QAbstractButton*>(w)) b->setText(t);
    });
}

// For a combo box this is the current entry, for a list box the selected one. No selection, an
// unknown id or a control without text gives an empty string.
std::string item_text(Hwnd dialog, int id) {
    std::string r;
    with<QWidget>(dialog, id, [&](QWidget* w) {
        if (auto* l = dynamic_cast<QLabel*>(w)) r = l->text().toStdString();
        else if (auto* e = dynamic_cast<QLineEdit*>(w)) r = e->text().toStdString();
        else if (auto* b = dynamic_cast<QAbstractButton*>(w)) r = b->text().toStdString();
        else if (auto* c = dynamic_cast<QComboBox*>(w)) r = c->currentText().toStdString();
        else if (auto* lw = dynamic_cast<QListWidget*>(w)) {
            QList<QListWidgetItem*> sel = lw->selectedItems();
            if (!sel.isEmpty()) r = sel.front()->text().toStdString();
        }
    });
    return r;
}

void enable_item(Hwnd dialog, int id, bool enable) {
    with<QWidget>(dialog, id, [&](QWidget* w) { w->setEnabled(enable); });
}

bool item_enabled(Hwnd dialog, int id) {
    bool r = false;
    with<QWidget>(dialog, id, [&](QWidget* w) { r = w->isEnabled(); });
    return r;
}

// Any state other than BST_CHECKED clears the box.
void check_item(Hwnd dialog, int id, int state) {
    with<QCheckBox>(dialog, id, [&](QCheckBox* w) {
        const QSignalBlocker block(w);
        w->setChecked(state == BST_CHECKED);
    });
}

int item_checked(Hwnd dialog, int id) {
    int r = BST_UNCHECKED;
    with<QCheckBox>(dialog, id, [&](QCheckBox* w) { r = w->isChecked() ? BST_CHECKED : BST_UNCHECKED; });
    return r;
}

// Returns the index of the new entry, 0 for the first, or LB_ERR if the control is neither a list
// nor a combo box.
int list_add(Hwnd dialog, int id, const std::string& utf8) {
    int r = LB_ERR;
    QString t = QString::fromStdString(utf8);
    with<QWidget>(dialog, id, [&](QWidget* w) {
        const QSignalBlocker block(w);
        if (auto* l = dynamic_cast<QListWidget*>(w)) {
            l->addItem(t);
            r = l->count() - 1;
        } else if (auto* c = dynamic_cast<QComboBox*>(w)) {
            c->addItem(t);
            r = c->count() - 1;
            // Qt makes the first entry of an empty combo box current by itself; this takes the
            // choice back, so nothing is selected until list_select or the user does it.
            if (c->count() == 1) c->setCurrentIndex(-1);
        }
    });
    return r;
}

void list_clear(Hwnd dialog, int id) {
    with<QWidget>(dialog, id, [&](QWidget* w) {
        const QSignalBlocker block(w);
        if (auto* l = dynamic_cast<QListWidget*>(w)) l->clear();
        else if (auto* c = dynamic_cast<QComboBox*>(w)) c->clear();
    });
}

int list_count(Hwnd dialog, int id) {
    int r = LB_ERR;
    with<QWidget>(dialog, id, [&](QWidget* w) {
        if (auto* l = dynamic_cast<QListWidget*>(w)) r = l->count();
        else if (auto* c = dynamic_cast<QComboBox*>(w)) r = c->count();
    });
    return r;
}

std::string list_text(Hwnd dialog, int id, int index) {
    std::string r;
    with<QWidget>(dialog, id, [&](QWidget* w) {
        if (auto* l = dynamic_cast<QListWidget*>(w)) {
            // The range check is needed because item() gives null for a row that does not exist.
            if (index >= 0 && index < l->count()) r = l->item(index)->text().toStdString();
        } else if (auto* c = dynamic_cast<QComboBox*>(w)) {
            if (index >= 0 && index < c->count()) r = c->itemText(index).toStdString();
        }
    });
    return r;
}

// An index out of range, such as -1, removes the selection. Signals are blocked, so the procedure
// gets no LBN_SELCHANGE for its own call.
void list_select(Hwnd dialog, int id, int index) {
    with<QWidget>(dialog, id, [&](QWidget* w) {
        const QSignalBlocker block(w);
        if (auto* l = dynamic_cast<QListWidget*>(w)) {
            l->clearSelection();
            if (index >= 0 && index < l->count()) l->setCurrentRow(index);
        } else if (auto* c = dynamic_cast<QComboBox*>(w)) {
            c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
        }
    });
}

int list_selection(Hwnd dialog, int id) {
    int r = LB_ERR;
    with<QWidget>(dialog, id, [&](QWidget* w) {
        if (auto* l = dynamic_cast<QListWidget*>(w)) {
            // Asks for the selection and not the current row, which can remain set after the
            // selection was cleared.
            QList<QListWidgetItem*> sel = l->selectedItems();
            r = sel.isEmpty() ? LB_ERR : l->row(sel.front());
        } else if (auto* c = dynamic_cast<QComboBox*>(w)) {
            r = c->currentIndex();
        }
    });
    return r < 0 ? LB_ERR : r;
}

void move_dialog(Hwnd dialog, int x, int y, int width, int height) {
    std::shared_ptr<Session> s = find(dialog);
    if (!s) return;
    on_gui([&] {
        if (!s->widget) return;
        // A fixed size sets minimum and maximum together, so the dialog takes the new size and the
        // user still cannot resize it.
        s->widget->setFixedSize(std::max(width, 1), std::max(height, 1));
        s->widget->move(x, y);
    });
}

Rect item_rect(Hwnd dialog, int id) {
    Rect r;
    with<QWidget>(dialog, id, [&](QWidget* w) {
        QRect g = w->geometry();
        // QRect's right and bottom are the last pixels inside, while the result has exclusive
        // edges: left 10 and width 50 give right() 59, stored as 60. Positions are relative to the
        // dialog.
        r = Rect{g.left(), g.top(), g.right() + 1, g.bottom() + 1};
    });
    return r;
}

// The canvas stays owned by the session, so the pointer must not be used once dialog_box has
// returned. Controls other than pictures give null.
Canvas* dialog_canvas(Hwnd dialog, int id) {
    std::shared_ptr<Session> s = find(dialog);
    if (!s) return nullptr;
    ControlRec* c = s->control(id);
    return c ? c->canvas.get() : nullptr;
}

}  // namespace orv::ui
