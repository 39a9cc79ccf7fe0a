// The system picture of the calculation, under the failure bodies of the iterations.
#include "bearing/calc/kernel.h"

#include "bearing/input/plots.h"
#include "bearing/oldlib/plot.h"
#include "bearing/oldlib/window.h"

namespace orv::bearing {

void Sb1900(int mode) {
    gracom& g = gracom_area();
    bcapkr& k = bcapkr_area();
    Grawin(wincom_area().rows - 5, 2);
    Winclr(5, 0);
    plot_scale(2);
    // The wedge tip must lie inside the drawn range.
    k.corner_x = g.u1;
    k.corner_y = g.v1;
    plot_axes(4, 196, 0.5f);
    Gratxi(Grapix(10), Grapiy(15), 0, 0, 1, 87, g.colours[1], 1, 1);
    g.selected_boundary = -1;
    Ppschi(g.colours[3], g.colours[2]);
    Ppener(g.colours[4]);
    Ppober(g.colours[6], g.colours[3]);
    Ppfund(mode, g.colours[6], g.colours[5], g.colours[3]);
}

}  // namespace orv::bearing
