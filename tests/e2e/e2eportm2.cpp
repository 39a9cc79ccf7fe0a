// Test program in place of the frame calculation PORTM2 in the chain's program folder:
// a hand-over to a frame position starts it. It records its start (portm2.txt in its
// work folder: its arguments and the run parameters arbi it found) and ends.
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    std::ifstream in("arbi", std::ios::binary);
    const std::string arbi((std::istreambuf_iterator<char>(in)), {});
    std::string line = "PORTM2";
    for (int i = 1; i < argc; ++i) line += std::string(" ") + argv[i];
    std::ofstream out("portm2.arbi", std::ios::binary);
    out << arbi;
    out.close();
    std::ofstream log("portm2.txt", std::ios::binary);
    log << line << '\n';
    return log ? 0 : 1;
}
