// The system plots: layers with their boundary polylines and numbers, the ground-water
// line, the surface loads and the foundation with its load, drawn through the plot
// layer, so that the same calls draw beside a mask and write plot records in a listing.
#pragma once

namespace orv::bearing {

void Plschi();
void Plener();
void Plober();
void Pfunda();
void Pgeoma();

void Ppschi(int pen, int second_pen);
void Ppener(int pen);
void Ppober(int load_pen, int surface_pen);
void Ppfund(int surface_flag, int load_pen, int footing_pen, int surface_pen);
// Value range of all boundary points, fitted to the graphics window (kind as the
// pictures pass it; below 0 without the fitting).
void Werber(int kind, float& xmin, float& xmax, float& ymin, float& ymax, int spare = 0);
// Werber's range widened left and below (less in a large graphics window), as the
// plot scale.
void plot_scale(int kind);
// The axes in colour 2, the vertical one cut by 1/cut of the height, and the numbered
// caption caption_step units right of the lower left corner.
void plot_axes(int cut, int caption, float caption_step);
float Linint(float y1, float y2, float x1, float x2, float x);

}  // namespace orv::bearing
