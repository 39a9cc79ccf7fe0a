/*
 * Solves a rectangular footing under a normal force and two moments and derives its corner
 * pressures. Fundn puts the section into the shared state stb::comm1(), runs the solver and copies
 * k, alpha and d out; Funul turns these into a plane and evaluates it. Each Fundn call overwrites
 * the section set before.
 */
#include "footing/calc/stb/stb.h"
#include "footing/calc/twoaxis.h"
#include "platform/io/units.h"

#include <cmath>

namespace orv::footing {

void Fundn(float N, float Mz, float My, float BY, float BZ, float& k, float& alpha, float& d,
           int class_index, int /*steel_index*/, int& status, int /*trace*/) {
    stb::Comm1& r = stb::comm1();
    const float hy = BY / 2.0f, hz = BZ / 2.0f;
    r.NP = 4;
    r.Y[1] = -hy; r.Z[1] = -hz;
    r.Y[2] = hy;  r.Z[2] = -hz;
    r.Y[3] = hy;  r.Z[3] = hz;
    r.Y[4] = -hy; r.Z[4] = hz;
    // Repeats corner 1 to close the outline, while NP stays 4.
    r.Y[5] = r.Y[1]; r.Z[5] = r.Z[1];
    r.NS1 = 0;
    r.NS2 = 0;
    r.KIND = 0;
    r.rho = 0.0f;
    r.N = N;
    r.My = My;
    r.Mz = Mz;
    static constexpr float kEc[] = {2.2e7f, 2.6e7f, 3.0e7f, 3.4e7f, 3.7e7f, 3.9e7f};
    // Class 4, which Funul passes, picks 3.0e7; outside 2..7 Ec keeps its earlier value.
    if (class_index >= 2 && class_index <= 7) r.Ec = kEc[class_index - 2];
    r.Es.fill(2.1e8f);
    r.El.fill(2.1e8f);
    stb::Rsbsps3r(0);
    k = r.k;
    alpha = r.alpha;
    d = r.d;
    status = 0;
}

void Funul(float N0K, float M0Z, float M0Y, float BY, float BZ, float A1Y, float A1Z,
           float& alpha, float& b, float& rz, float& ry, float& P1, float& P2, float& P3,
           float& P4, float& pc, int& status, int trace) {
    if (trace == 1) {
        io::write_list(kTraceF, {"FUNUL BY BZ A1Y A1Z ", BY, BZ, A1Y, A1Z});
        io::write_list(kTraceF, {"FUNUL N0K M0Z M0Y ", N0K, M0Z, M0Y});
    }
    float k = 0.0f, d = 0.0f;
    Fundn(N0K, M0Z, M0Y, BY, BZ, k, alpha, d, 4, 2, status, trace);
    const float phi = std::atan(BZ / BY);
    float a = std::fabs(alpha);
    if (a >= 1.570795f) a = 3.14159f - std::fabs(alpha);
    const float cd = std::fabs(d / std::cos(a - phi));
    const float R = std::sqrt(BY * BY + BZ * BZ) / 2.0f;
    // Scales k from the corner to the centre by similar triangles along the diagonal: k = 300, cd
    // = 3, R = 1.5 gives b = 200.
    b = k * cd / (cd + R);
    const float az = std::fabs(d) / std::cos(1.570795f - alpha);
    const float ay = std::fabs(d) / std::sin(1.570795f - alpha);
    // Equals b at the centre and zero at the axis intercepts ay and az.
    auto plane = [&](float y, float z) { return (1.0f - y / ay - z / az) * b; };
    const float hy = BY / 2.0f, hz = BZ / 2.0f;
    P1 = -plane(-hy, hz);
    P2 = -plane(hy, hz);
    P3 = -plane(hy, -hz);
    P4 = -plane(-hy, -hz);
    pc = plane(hy - A1Y, hz - A1Z);
    ry = A1Y - hy - ay;
    rz = hz - A1Z - az;
    if (trace == 1) io::write_list(kTraceF, {"FUNUL E RYA RZA ", ry, rz});
}

}  // namespace orv::footing
