// The line technique of the frame listings.
#include "frame/listing/zeilen.h"

#include "frame/listing/portl3.h"
#include "masklib/screen/masks.h"
#include "masklib/services/listing.h"
#include "outside/kernutil.h"

#include <algorithm>

namespace orv::frame::zeilen {

using namespace orv::mask;

namespace {
// Number of the mask read last, 0 while there is none; Fehler names it in its message.
int& Gelesen() {
    static int n = 0;
    return n;
}

std::string Format(int n) {
    // Trailing blanks are cut, so a line of blanks becomes an empty format, which Schreibe_in
    // treats as a blank field.
    std::string f = msktxt(n);
    const auto e = f.find_last_not_of(' ');
    f.erase(e == std::string::npos ? 0 : e + 1);
    return f;
}

// Reports first and then throws, so whoever catches Abbruch passes on just the status.
void Fehler(int n, const std::string& f, int st) {
    kernutil::Error_Message(std::string(kAusgabemasken) + ", Maske " + std::to_string(Gelesen()) + ", Zeile " +
                            std::to_string(n) + ": die Formatzeile \"" + f +
                            "\" passt nicht zu ihren Werten (E/A-Status " + std::to_string(st) + ").");
    throw Abbruch{st};
}
}  // namespace

void Maske(int n) {
    // Cleared before the read, so a failed read does not leave the old number behind.
    Gelesen() = 0;
    const int st = rdmsk(kAusgabemasken, n);
    if (st != 0) throw Abbruch{st};
    Gelesen() = n;
}

std::string& Puffer() {
    static std::string p(80, ' ');
    return p;
}
void Puffer_leeren() { Puffer().assign(80, ' '); }

void Schreibe_in(int spalte, int breite, int n, std::initializer_list<io::OutItem> items) {
    std::string& p = Puffer();
    // Callers can change the buffer through Puffer, so its length is restored first. The span is
    // taken afterwards, since resizing may move the characters.
    p.resize(80, ' ');
    const std::string f = Format(n);
    // Column 10 with width 5 covers elements 9 to 13; the rest of the buffer stays as it was.
    std::span<char> feld(p.data() + (spalte - 1), static_cast<std::size_t>(breite));
    if (f.empty()) {
        std::fill(feld.begin(), feld.end(), ' ');
        return;
    }
    const int st = io::write_internal(feld, f, items);
    if (st != io::IOS_OK) Fehler(n, f, st);
}

void Schreibe(int n, std::initializer_list<io::OutItem> items) { Schreibe_in(1, 80, n, items); }

void Drucke() { Wprint(Puffer()); }

void Zeile(int n, std::initializer_list<io::OutItem> items) {
    Schreibe(n, items);
    Drucke();
}

void Satz(int typ, int subtyp) {
    int r = 0;
    Zeilzn(typ, subtyp, r, 1, " ");
}

void Titel(int n, std::string_view text) {
    std::string t(text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(n))));
    // Padding makes the text match the length n given to Zeilzn.
    t.resize(static_cast<std::size_t>(n), ' ');
    int r = 0;
    Zeilzn(30, 0, r, n, t);
}

void Leer() { Txtsch(0); }

void Spaltenkopf(std::initializer_list<int> zeilen) {
    Satz(13, 0);
    for (int n : zeilen) Txtsch(n);
    Leer();
    Satz(14, 0);
}

std::string Text(int n) { return msktxt(n); }

}  // namespace orv::frame::zeilen
