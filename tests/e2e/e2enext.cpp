// Second program of the end-to-end chain: starts as a called step (blank version, and
// start mode 2, so that the last-position file does not replace the position handed
// over), reads the hand-over record (through the start-up) and the run parameters
// (which takes the position for its user), asks the temporary-save question of its own
// script, writes the run parameters back (which lets the position go) and ends with the
// chain word "ENDE". What it read goes into e2enext.txt of its work folder, written
// whole as the program ends, so that a test can wait for it.
#include "masklib/screen/library.h"
#include "masklib/screen/screen.h"
#include "masklib/services/areas.h"
#include "masklib/services/chain.h"
#include "masklib/services/handover.h"
#include "masklib/services/position.h"
#include "masklib/services/startup.h"
#include "platform/io/units.h"
#include "platform/ui/runtime.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace orv;
using namespace orv::mask;

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "(unset)";
}

int run(int argc, char** argv) {
    connect_library(std::vector<std::string>(argv + 1, argv + argc));

    Array1<Chars<12>, 5> programs;
    Array1<Chars<5>, 5> modules;
    Inialr(16, 10, 0, 0, 16, "R.491", programs, "E2ENEXT", 7, "RECHNEN", "     ", "01.03.1996", modules, 2, 2);

    COMMAL& m = commal();
    COMPOS& p = compos();
    COMDRU& d = comdru();
    std::ostringstream out;
    out << "called_step=" << orv_pos().called_step << "\n";
    out << "version=" << m.version.str() << "\n";
    out << "title=" << m.title.str() << "\n";
    out << "writer=" << m.writer.str() << "\n";
    out << "run_state=" << m.run_state << "\n";
    out << "number=" << p.number << "\n";
    out << "name=" << p.name.str() << "\n";
    out << "text1=" << p.text1.str() << "\n";
    out << "text2=" << p.text2.str() << "\n";
    out << "words=";
    for (int k = 1; k <= 20; ++k) {
        std::int32_t v = 0;
        run_parameter(101, k, v);
        out << (k > 1 ? " " : "") << v;
    }
    out << "\n";
    out << "s3_s6=";
    for (int c : {105, 106, 108}) {
        std::int32_t v = 0;
        run_parameter(c, 0, v);
        out << v << " ";
    }
    out << d.word[kS5] << "\n";

    Chars<16> name;
    Chars<20> flags;
    Array1<std::int16_t, 15> header;
    Array1<float, 15> reals;
    Chars<50> text1, text2, title;
    Chars<34> text34;
    Chars<14> datafile, name3, name2, base;
    Chars<5> code, version;
    Chars<80> t18, t19, t20;
    std::int32_t number = 0, kind = 0, index = 0;
    int len18 = 0, len19 = 0, len20 = 0;
    const int st = Pllir(m.units.run_params, name, number, kind, flags, header, reals, text1, text2, text34, datafile,
                         code, index, version, title, name3, name2, base, len18, t18, len19, t19, len20, t20);
    if (st != 0) return 1;  // a held position has gone on to the batch program
    out << "arbi.name=" << name.str() << "\n";
    out << "arbi.number=" << number << " kind=" << kind << " index=" << index << "\n";
    out << "arbi.flags=" << flags.str() << "\n";
    out << "arbi.header=";
    for (int k = 1; k <= 15; ++k) out << (k > 1 ? " " : "") << header[k];
    out << "\n";
    out << "arbi.text1=" << text1.str() << "\n";
    out << "arbi.text34=" << text34.str() << "\n";
    out << "arbi.files=" << datafile.str() << "|" << name2.str() << "|" << name3.str() << "|" << base.str() << "\n";
    out << "arbi.code=" << code.str() << " version=" << version.str() << "\n";
    out << "arbi.plan=" << t18.str().substr(0, static_cast<std::size_t>(len18)) << "\n";
    out << "arbi.line19=" << t19.str().substr(0, static_cast<std::size_t>(len19)) << "\n";
    out << "arbi.line20=" << t20.str().substr(0, static_cast<std::size_t>(len20)) << "\n";
    out << "user=" << orv_mqw().user.str() << "\n";
    out << "tmpsave=" << TmpSaveDlg() << "\n";
    out << "env=" << env("QT_QPA_PLATFORM") << "|" << env("ORV_SCREEN") << "|" << env("ORV_SCRIPT") << "\n";
    out << "pid=" << ::getpid() << "\n";

    if (Plsir(m.units.run_params, name, number, kind, flags, header, reals, text1, text2, text34, datafile, code,
              version, title, name3, name2, base, index, 2, 0, "", len19, t19.view(), Chars<14>()) != 0)
        return 1;

    // The report is written as the chaining ends the program.
    const std::string report = out.str();
    set_program_end_hook([report](int code) {
        {
            std::ofstream f("e2enext.tmp", std::ios::binary | std::ios::trunc);
            f << report << "chain=" << command_buffer().substr(0, 30) << "\nexit=" << code << "\n";
        }
        std::rename("e2enext.tmp", "e2enext.txt");
        io::close_all();
        ui::exit_program(code);
    });
    Chaist("ENDE");
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return ui::run(argc, argv, run); }
