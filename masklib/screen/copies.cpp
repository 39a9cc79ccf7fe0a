/*
 * Saves rectangles of the screen as images and puts them back, for windows, menus and moved
 * blocks. The stores live in orv_mqw(), and a save must come before its restore. The screen and
 * region stores keep their image for repeated restores until the next save, while the window slots
 * and the move store give it up once it is put back. When memory or the screen read fails, the
 * store is left without an image and the later restore does nothing.
 */
#include "masklib/screen/screen.h"

#include "masklib/screen/winmod.h"
#include "platform/ui/canvas.h"

#include <algorithm>
#include <new>

namespace orv::mask {

namespace {

constexpr std::int32_t kNoImage = 1;
constexpr std::int32_t kNoMemory = 2;

void free_store(ImageStore& s) {
    s.image.clear();
    s.image.shrink_to_fit();
    s.status = kNoImage;
    s.taken = 0;
}

// Takes memory for the rectangle's image; false (status set) when there is none.
bool take(ImageStore& s, int x1, int y1, int x2, int y2) {
    const std::size_t size = ui::screen().image_size(x1, y1, x2, y2);
    // Running out of memory becomes a status instead of an exception, so the program goes on
    // without the saved image.
    try {
        s.image.assign(size, 0);
        s.status = 0;
    } catch (const std::bad_alloc&) {
        s.image.clear();
        s.status = kNoMemory;
    }
    return s.status == 0;
}

void copy_in(ImageStore& s, int x1, int y1, int x2, int y2) {
    if (!ui::screen().get_image(x1, y1, x2, y2, s.image)) {
        free_store(s);
        return;
    }
    if (Coldep() >= 9) pdcopy(s.image, s.image.size(), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1);
}

// Saving into a store with a taken flag: the old image goes first.
void save_store(ImageStore& s, int x1, int y1, int x2, int y2) {
    if (s.taken) free_store(s);
    const bool ok = take(s, x1, y1, x2, y2);
    // Set before copy_in, because a failed screen read there frees the store and must be able to
    // reset the flag.
    s.taken = 1;
    if (!ok) return;
    copy_in(s, x1, y1, x2, y2);
}

void restore_store(const ImageStore& s, int x, int y) {
    if (s.status != 0 || s.image.empty()) return;
    ui::screen().put_image(x, y, s.image, ui::PUT_PSET);
}

int put_action(int action) {
    switch (action) {
        case 1: return ui::PUT_AND;
        case 2: return ui::PUT_OR;
        case 3: return ui::PUT_XOR;
        default: return ui::PUT_PSET;
    }
}

void redraw_clock() {
    maske_area().w[MK_CLOCK_DRAWN] -= 1;
    Lmtime();
}

}  // namespace

void pacopy(int mode) {
    ORV_MQW& q = orv_mqw();
    if (mode == 0)
        save_store(q.screen_store, 0, 0, q.xpixels, q.ypixels);
    else if (mode == 1)
        restore_store(q.screen_store, 0, 0);
}

void Lmpaco(int mode) {
    if (mode == 0) {
        pacopy(0);
        redraw_clock();
    } else {
        pacopy(1);
    }
}

// Mode 1 saves the whole screen into slot 1 to 10; any other mode puts it back and empties the
// slot. Other slot numbers are ignored.
void egawinf(int mode, int slot) {
    if (slot < 1 || slot > 10) return;
    ORV_MQW& q = orv_mqw();
    ImageStore& s = q.window_slot[slot];
    if (mode == 1) {
        // A slot still holding an image keeps it: the memory is not taken twice.
        if (!s.image.empty()) {
            s.status = kNoMemory;
            return;
        }
        if (!take(s, 0, 0, q.xpixels, q.ypixels)) return;
        copy_in(s, 0, 0, q.xpixels, q.ypixels);
    } else {
        // Tests the image and not the status: a second save into a full slot sets kNoMemory, yet
        // the first image is still good and must come back.
        if (s.image.empty()) return;
        ui::screen().put_image(0, 0, s.image, ui::PUT_PSET);
        free_store(s);
    }
}

void savwin(int slot, int, int, int, int) { egawinf(1, slot); }

void reswin(int slot, int, int, int, int) { egawinf(2, slot); }

void Egareg(int mode, int x1, int y1, int x2, int y2) {
    ImageStore& s = orv_mqw().region_store;
    // The smaller coordinates are the image's corner, so a rectangle may be given from any of its
    // corners.
    if (mode == 0)
        save_store(s, x1, y1, x2, y2);
    else
        restore_store(s, std::min(x1, x2), std::min(y1, y2));
}

// The rectangle is worked out anew on each call, so the menu's position and size must be the same
// at save and restore. With column 10, width 20, cells 8 wide and no margin it runs from 64 to
// 256, cut at the screen edge.
void lmpacopd(int mode) {
    const mpull& p = mpull_area();
    if (p.positions != 0) {
        pacopy(mode);
    } else {
        const ORV_MQW& q = orv_mqw();
        const int ax = (p.column - 2) * q.cell_width;
        const int ay = (p.row - 2) * q.cell_height;
        const int x1 = q.left_margin + (ax > 0 ? ax : 0);
        const int y1 = q.top_margin + (ay > 0 ? ay : 0);
        const int x2 = std::min(x1 + (p.width + 4) * q.cell_width, q.xpixels);
        const int y2 = std::min(y1 + (p.entries + 4) * q.cell_height, q.ypixels);
        Egareg(mode, x1, y1, x2, y2);
    }
    if (mode == 0) redraw_clock();
}

void Getsav(int x1, int y1, int x2, int y2) {
    ImageStore& s = orv_mqw().move_store;
    if (!take(s, x1, y1, x2, y2)) return;
    copy_in(s, x1, y1, x2, y2);
}

// Works once per Getsav, since the image is freed after being put.
void getput(int x, int y, int action) {
    ImageStore& s = orv_mqw().move_store;
    if (s.status != 0 || s.image.empty()) return;
    ui::screen().put_image(x, y, s.image, put_action(action));
    free_store(s);
}

// Turns positions counted from 1 into pixels counted from 0. Both corners are included: sx 11 and
// w 5 take columns 10 to 15, six in all.
void Getmov(int sx, int sy, int dx, int dy, int w, int h, int action) {
    Getsav(sx - 1, sy - 1, sx + w - 1, sy + h - 1);
    getput(dx - 1, dy - 1, action);
}

void Lmscro(int mode, int row, int column, int rows, int columns, int drow, int dcolumn) {
    const auto& m = maske_area().w;
    if (mode < 2) {
        Lmline(m[MK_XMIN], m[MK_YMIN], m[MK_XMAX], 1, 2, 0);
        return;
    }
    int x1, x2, y1, y2;
    auto top_left = [&](int r, int c, int& x, int& y) {
        Lmxypi(c, 1, x1, x2, r, y1, y2);
        x = x1;
        y = y1;
    };
    int sx, sy, dx, dy, ex, ey;
    top_left(row, column, sx, sy);
    top_left(row + drow, column + dcolumn, dx, dy);
    // The cell just past the block, so the differences below give its full width and height.
    top_left(row + rows, column + columns, ex, ey);
    const int w = std::abs(ex - sx);
    const int h = std::abs(ey - sy);
    if (mode == 2 && dcolumn == 0) {
        Getmov(sx + 1, sy + 1, dx + 1, dy + 1, w, h - 1, 0);
        return;
    }
    // Adds half a text row in whole-number steps: with MK_YMAX 479, 480 / 25 is 19 and half of it
    // 9 pixels.
    if (mode == 3) dy += (m[MK_YMAX] + 1) / 25 / 2;
    Getmov(sx, sy, dx, dy, w, h, 0);
}

// The run time's images are true colour: the 16 colours come back as they were saved,
// so there is no palette to rebuild.
void pdcopy(std::span<std::uint8_t>, std::size_t, int, int) {}

void reamau(int& dx, int& dy, int& button) {
    int x = 0, y = 0, b = 0;
    GetMouseEvent(x, y, b);
    if (b == 0) {
        dx = 0;
        dy = 0;
        button = 0;
        return;
    }
    const auto& m = maske_area().w;
    dx = x - m[MK_MOUSE_X];
    dy = y - m[MK_MOUSE_Y];
    // A negative event counts as movement without a button; the distances are still reported.
    button = b > 0 ? b : 0;
}

void Nicpos(int, int) {}
void Niccol(int, int) {}
void Nicnop() {}

}  // namespace orv::mask
