// The Qt side of the run time; included by platform/ui sources only.
#pragma once

#include <QDialog>
#include <QFont>
#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/ui/canvas.h"
#include "platform/ui/internal.h"

namespace orv::ui {

struct Canvas::Impl {
    mutable std::mutex m;  // guards img and dirty against the window thread's copy
    QImage img;
    QRect dirty;
    std::function<void()> on_change;  // called under m; must not block

    Rgb color{255, 255, 255};
    int cx = 0, cy = 0;
    std::uint16_t style = 0xFFFF;
    int phase = 0;
    bool clipped = false;
    QRect clip;

    // The selected font.
    bool has_font = false;
    QFont font;
    bool fixed = true;
    bool oem = true;
    int cell_w = 8, cell_h = 16, ascent = 12;

    TextShadow shadow;

    void touch(const QRect& r);  // under m
};

// Shows a canvas: copies its changed region under the canvas mutex.
class CanvasView : public QWidget {
public:
    CanvasView(Canvas* canvas, QWidget* parent);
    ~CanvasView() override;
    void pull();  // window thread

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Canvas* canvas_;
    QImage shown_;
    std::atomic<bool> pending_{false};
};

// The child window: the screen canvas and the keyboard and mouse.
class ChildView : public CanvasView {
public:
    ChildView(Canvas* canvas, QWidget* parent);

    bool event(QEvent* e) override;  // takes Tab before the focus chain

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void key(QKeyEvent* e, bool press);
    void mouse(QMouseEvent* e, std::uint32_t message);
};

class FrameWindow : public QMainWindow {
public:
    FrameWindow();

protected:
    void closeEvent(QCloseEvent* e) override;
};

// Turns one Qt key event into the Windows messages of that key.
std::vector<Message> translate_qt_key(const QKeyEvent& e, bool press);

// Runs f on the window thread and waits for it (at once when already there).
void on_gui(const std::function<void()>& f);
// Queues f for the window thread.
void post_gui(std::function<void()> f);
QObject* gui_context();

Canvas::Impl& canvas_impl(Canvas& c);

}  // namespace orv::ui
