// The data area of one bearing-capacity position, shared by the input and the
// calculation program, and its work file ARB1 (unformatted sequential, every number a
// 4-byte item, every text 80 bytes).
#pragma once

#include "masklib/services/areas.h"
#include "platform/base/array1.h"
#include "platform/io/units.h"

#include <cstdint>
#include <functional>

namespace orv::bearing {

using mask::Chars;

inline constexpr int kMaxLayers = 20;
inline constexpr int kMaxPoints = 30;      // per polyline
inline constexpr int kMaxWaterPoints = 30;
inline constexpr int kMaxLoadRows = 20;
inline constexpr int kMaxWorkPoints = 31;  // working ground surface of the calculation
inline constexpr int kFirstVisitWords = 100;

struct bcapcm {
    Array1<Chars<80>, 3> title;
    // 0 is the ground surface ("GOK"), 21 is spare for ADDTXT's closing row.
    Array1<Chars<80>, 21, 0> layer_name;

    std::int32_t layers = 0;
    Array1<std::int32_t, 21, 0> points;  // of polyline i; 0 = ground surface
    Array1<std::int32_t, 10> switches;
    std::int32_t water_points = 0;
    std::int32_t load_rows = 0;
    std::int32_t work_points = 0;
    Array1<std::int32_t, 20> options;
    std::int32_t error = 0;  // set by the calculation; not stored
    std::int32_t pause = 2;
    Array1<int, 4> channels;  // ARB1, ARB2, bcap.tmp, coefficient tables

    Array1<Array1<float, kMaxPoints>, 21, 0> x, y;
    Array1<float, kMaxWaterPoints + 1> wx, wy;
    // Per layer: unit weight, buoyant unit weight, cohesion, friction angle (degrees).
    Array1<Array1<float, 4>, kMaxLayers + 1> soil;
    // Per row: x1, x2, q1, q2.
    Array1<Array1<float, 4>, kMaxLoadRows + 1> load;
    // Left edge x, y; right edge x, y; x of the load; H; V.
    Array1<float, 7> fu;
    float ground_left = 0.0f;  // working value; not stored
    Array1<float, kMaxWorkPoints> gx, gy;
    float length = 0.0f;
    float safety = 0.0f;
    // Drawn in place of the load by the calculation's footing picture.
    float alt_x = 0.0f, alt_h = 0.0f, alt_v = 0.0f;

    Array1<std::int32_t, kFirstVisitWords> first_visit;
};
bcapcm& bcapcm_area();

// The plausibility check that Datout runs with check word 0; set by the input
// program, so that the calculation links no mask. None set: nothing runs.
void set_contrl_hook(std::function<void()> hook);

// Reads ARB1, open on the channel. A file that ends or fails before the pause-option
// record, or a count out of its range, stops the program with a message naming ARB1.
void Datinp(int channel, int& status);
// Writes ARB1, open on the channel; the first failure is answered (the close reports
// it again with the file's name).
io::IoResult Datout(int channel, int check);

}  // namespace orv::bearing
