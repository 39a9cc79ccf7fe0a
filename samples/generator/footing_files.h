// Part of the generator (included by make_tree.cpp inside its namespace, after its
// helpers): the footing input program's files in its program folder.
//
//   FDMT_EIN.MSK               the input masks (data/FDMT_EIN.MSK and the parts of
//                              data/FDMT_EIN/)
//   FDMT_HLP.num, FDMT_HLP.hlp the help index and texts, from data/FDMT_HLP.txt
//   FDMT_102.MTA               help picture 102: the five footing types in section
//   FDMT_131.MTA               help picture 131: the signs of the loads at the footing
//   FDMT_061-067.MTA           the pictures of input mask 3: a typical footing of each
//                              kind and the soil data (066)
//   FDMT_111-126.MTA           the pictures of input mask 4 (117 and 118 are shown
//                              through 121 and 122: type 4 always has joint kind 1)
//   FDMT_GRF.MSK               the graphics masks
//   vorb_err.hlp               the pre-design messages, one "(I5,1X,A120)" line per
//                              code the bridge can return
//   fund_aus.msk               the listing masks (data/fund_aus.msk and the parts of
//                              data/fund_aus/)
#pragma once

// The help source: "@N", then "Text COLUMN ROW WIDTH HEIGHT" and the text lines, or
// "Bild FILE COLUMN ROW WIDTH HEIGHT". Lines before the first "@" are its heading.
struct HelpEntry {
    int number = 0;
    bool picture = false;
    std::string file;
    int column = 0, row = 0, width = 0, height = 0;
    std::vector<std::string> lines;  // OEM
};

std::vector<HelpEntry> help_entries(const fs::path& source) {
    std::vector<HelpEntry> entries;
    const std::vector<std::string> lines = lines_of(read_host(source));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty() || lines[i][0] != '@') {
            if (!entries.empty()) {
                const std::string oem = win::utf8_to_oem(lines[i]);
                if (oem.size() > mask::kHelpTextRecord)
                    throw Failed(source.string() + ": help line longer than 78 characters: " + lines[i]);
                entries.back().lines.push_back(oem);
            }
            continue;
        }
        HelpEntry e;
        e.number = std::atoi(lines[i].c_str() + 1);
        if (e.number < 1 || e.number > 9999 || i + 1 >= lines.size())
            throw Failed(source.string() + ": bad help entry \"" + lines[i] + "\"");
        std::istringstream head(lines[++i]);
        std::string kind;
        head >> kind;
        e.picture = kind == "Bild";
        if (e.picture) head >> e.file;
        head >> e.column >> e.row >> e.width >> e.height;
        if (!head || (kind != "Text" && kind != "Bild") || e.file.size() > 12)
            throw Failed(source.string() + ": bad help entry head \"" + lines[i] + "\"");
        entries.push_back(e);
    }
    return entries;
}

// A picture of the help file: the writer takes BCONF of the current folder and records
// the picture window in it, so it runs in the program folder and the installed BCONF
// is put back afterwards. A picture of a mask keeps the page the opening writes: the
// screen's viewer takes a second scale record on top of the first.
void help_picture(const std::string& name, const std::function<void()>& draw, bool scale = true) {
    const std::string here = fs::current_path().string();
    const win::MappedName m4k = win::map_name(kM4k);
    if (m4k.status != 0) throw Failed("the program folder cannot be mapped");
    fs::current_path(m4k.host);
    const std::string bconf = read_host("BCONF");
    mask::Metini(kUnit, name, static_cast<int>(name.size()), 0.0f, 0.0f, 0.0f, 0.0f);
    if (scale) mask::Mscale(0.0f, 240.0f, 0.0f, 180.0f);
    mask::Mpen(1);
    draw();
    mask::Metend();
    check(io::close(kUnit), "close " + name);
    std::ofstream(m4k.host + "/BCONF", std::ios::binary | std::ios::trunc) << bconf;
    fs::current_path(here);
}

void picture_line(float x1, float y1, float x2, float y2) {
    const float xs[] = {x1, x2};
    const float ys[] = {y1, y2};
    mask::Mline(xs, ys, 2);
}

void picture_label(float x, float y, const std::string& text) {
    mask::Mcsize(2.2f, 3.0f, 0.0f);
    mask::Mmove(x, y);
    mask::Mcplot(text, static_cast<int>(text.size()), 0.0f, "", 0);
}

// The positive directions of the loads at the top of the footing: N downwards, Hx and
// Hy along the axes, My and Mx turning about them; plan on the left, section on the
// right.
void load_signs_picture(const std::string& name) {
    help_picture(name, [] {
        // An arrow from (x1, y1) to (x2, y2) with its head at the end.
        auto arrow = [&](float x1, float y1, float x2, float y2) {
            picture_line(x1, y1, x2, y2);
            const float dx = x2 - x1, dy = y2 - y1;
            const float l = std::sqrt(dx * dx + dy * dy);
            const float ux = dx / l * 5.0f, uy = dy / l * 5.0f;
            picture_line(x2, y2, x2 - ux - uy * 0.5f, y2 - uy + ux * 0.5f);
            picture_line(x2, y2, x2 - ux + uy * 0.5f, y2 - uy - ux * 0.5f);
        };
        // Plan: the footing, the axes, Hx and Hy, My and Mx as double arrows.
        const float xs[] = {20.0f, 100.0f, 100.0f, 20.0f, 20.0f};
        const float ys[] = {40.0f, 40.0f, 120.0f, 120.0f, 40.0f};
        mask::Mline(xs, ys, 5);
        arrow(60.0f, 80.0f, 115.0f, 80.0f);
        arrow(60.0f, 80.0f, 60.0f, 135.0f);
        picture_label(117.0f, 78.0f, "x, Hx");
        picture_label(54.0f, 138.0f, "y, Hy");
        arrow(75.0f, 88.0f, 95.0f, 88.0f);
        arrow(75.0f, 91.0f, 98.0f, 91.0f);
        picture_label(86.0f, 94.0f, "My");
        arrow(52.0f, 95.0f, 52.0f, 115.0f);
        arrow(49.0f, 95.0f, 49.0f, 118.0f);
        picture_label(36.0f, 106.0f, "Mx");
        picture_label(20.0f, 25.0f, "Grundriss");
        // Section: footing, column and N pointing down onto it.
        const float fx[] = {150.0f, 220.0f, 220.0f, 150.0f, 150.0f};
        const float fy[] = {40.0f, 40.0f, 60.0f, 60.0f, 40.0f};
        mask::Mline(fx, fy, 5);
        const float cx[] = {178.0f, 178.0f, 192.0f, 192.0f};
        const float cy[] = {100.0f, 60.0f, 60.0f, 100.0f};
        mask::Mline(cx, cy, 4);
        arrow(185.0f, 140.0f, 185.0f, 104.0f);
        picture_label(189.0f, 130.0f, "N");
        arrow(196.0f, 80.0f, 225.0f, 80.0f);
        picture_label(210.0f, 84.0f, "Hx");
        picture_label(150.0f, 25.0f, "Schnitt");
    });
}

// The five footing types side by side, each in section with its label.
void footing_types_picture(const std::string& name) {
    help_picture(name, [] {
        auto box = [](float x, float y, float w, float h) {
            const float xs[] = {x, x + w, x + w, x, x};
            const float ys[] = {y, y, y + h, y + h, y};
            mask::Mline(xs, ys, 5);
        };
        constexpr float kBoden = 60.0f;
        for (int typ = 1; typ <= 5; ++typ) {
            const float mitte = 24.0f + 48.0f * static_cast<float>(typ - 1);
            switch (typ) {
                case 1:  // footing, column on it
                    box(mitte - 18.0f, kBoden, 36.0f, 16.0f);
                    box(mitte - 5.0f, kBoden + 16.0f, 10.0f, 40.0f);
                    break;
                case 2:  // socket standing on the footing
                    box(mitte - 18.0f, kBoden, 36.0f, 14.0f);
                    box(mitte - 11.0f, kBoden + 14.0f, 4.0f, 18.0f);
                    box(mitte + 7.0f, kBoden + 14.0f, 4.0f, 18.0f);
                    box(mitte - 5.0f, kBoden + 18.0f, 10.0f, 38.0f);
                    break;
                case 3:  // socket let into the footing
                case 4: {  // block with its socket
                    const float h = typ == 3 ? 22.0f : 30.0f;
                    const float xs[] = {mitte - 18.0f, mitte + 18.0f, mitte + 18.0f, mitte + 7.0f, mitte + 7.0f,
                                        mitte - 7.0f,  mitte - 7.0f,  mitte - 18.0f, mitte - 18.0f};
                    const float ys[] = {kBoden, kBoden, kBoden + h, kBoden + h, kBoden + 6.0f,
                                        kBoden + 6.0f, kBoden + h,  kBoden + h, kBoden};
                    mask::Mline(xs, ys, 9);
                    box(mitte - 5.0f, kBoden + 8.0f, 10.0f, 48.0f);
                    break;
                }
                default:  // wide plate
                    box(mitte - 22.0f, kBoden, 44.0f, 8.0f);
                    box(mitte - 5.0f, kBoden + 8.0f, 10.0f, 48.0f);
                    break;
            }
            // Ground line under the footing.
            const float gx[] = {mitte - 22.0f, mitte + 22.0f};
            const float gy[] = {kBoden - 4.0f, kBoden - 4.0f};
            mask::Mline(gx, gy, 2);
            picture_label(mitte - 8.0f, kBoden - 20.0f, "Typ " + std::to_string(typ));
        }
    });
}

void help_files(const fs::path& source, const std::string& folder, const std::string& base) {
    const std::vector<HelpEntry> entries = help_entries(source);
    std::vector<std::string> index;
    std::vector<std::string> texts;
    for (const HelpEntry& e : entries) {
        if (static_cast<int>(index.size()) < e.number) index.resize(static_cast<std::size_t>(e.number), std::string(28, ' '));
        int first = 0, last = 0;
        if (!e.picture) {
            first = static_cast<int>(texts.size()) + 1;
            for (const std::string& line : e.lines) texts.push_back(line);
            last = static_cast<int>(texts.size());
        }
        std::string a, b;
        if (io::write_internal(a, "(2I4)", {first, last}) != io::IOS_OK) throw Failed("help index " + std::to_string(e.number));
        if (io::write_internal(b, "(4I2)", {e.column, e.row, e.width, e.height}) != io::IOS_OK) throw Failed("help index " + std::to_string(e.number));
        std::string file = e.file;
        file.resize(12, ' ');
        index[static_cast<std::size_t>(e.number - 1)] = a + file + b;
        if (e.picture && e.number == 131) load_signs_picture(e.file);
        else if (e.picture) footing_types_picture(e.file);
    }
    const std::string num = folder + base + ".num";
    open(kUnit, num, io::Form::Formatted, io::Access::Direct, mask::kHelpIndexRecord);
    for (std::size_t k = 0; k < index.size(); ++k)
        check(io::write_record(kUnit, static_cast<int>(k + 1), index[k]), num);
    close(kUnit, num);
    const std::string hlp = folder + base + ".hlp";
    open(kUnit, hlp, io::Form::Formatted, io::Access::Direct, mask::kHelpTextRecord);
    for (std::size_t k = 0; k < texts.size(); ++k) {
        std::string line = texts[k];
        line.resize(mask::kHelpTextRecord, ' ');
        check(io::write_record(kUnit, static_cast<int>(k + 1), line), hlp);
    }
    close(kUnit, hlp);
}

// A typical footing drawn with the input program's own views (plan, side and front
// view): type, column shape, joint kind and height choice as the picture's mask.
void footing_views_picture(const std::string& name, int typ, int form, int fuge, bool hoehe) {
    using namespace orv::footing;
    const FUNDIH f0 = fundih();
    const GRFGEO g0 = grfgeo();
    auto& w = fundih().IFDM1;
    auto& r = grfgeo().RFDM;
    w[1] = typ;
    w[37] = form;
    w[4] = fuge;
    w[38] = hoehe ? 1 : 0;
    const bool block = typ == 4;
    r[1] = r[2] = 2.4f;
    r[4] = r[6] = 1.2f;
    r[5] = r[7] = 0.4f;
    r[3] = block ? 1.2f : 0.7f;
    r[35] = 0.05f;
    r[19] = 0.6f;
    r[20] = typ == 2 ? 0.9f : block ? 0.9f : 0.5f;
    r[21] = r[22] = 1.0f;
    for (int k : {23, 24, 25, 26, 27, 28, 29, 30}) r[k] = 0.25f;
    r[38] = r[37] = 0.6f;
    r[16] = r[39] = 0.5f;
    r[52] = r[53] = 0.35f;
    r[54] = r[55] = 0.35f;
    for (int k = 48; k <= 51; ++k) r[k] = 0.05f;
    r[10] = r[11] = hoehe ? r[3] * 0.6f : r[3];
    r[12] = r[13] = hoehe ? 0.3f : 0.0f;
    help_picture(name, [] {
        const Anordnung a = Gfnlayout(8.0f, 8.0f, 224.0f, 164.0f, kZeichneGrundriss | kZeichneSeite | kZeichneVorder);
        if (a.status != 0) throw Failed("the typical footing cannot be drawn");
        for (int i = 0; i < a.anzahl; ++i) {
            const Ansicht& u = a.ansicht[static_cast<std::size_t>(i)];
            Gfnzf1(0, u.art, u.x + u.w / 2.0f, u.y + u.h / 2.0f, a.S, 1);
        }
    }, false);
    fundih() = f0;
    grfgeo() = g0;
}

// The soil data of input mask 3 in section: reference level, ground water and the
// embedment depth t of the base.
void soil_picture(const std::string& name) {
    help_picture(name, [] {
        picture_line(10.0f, 140.0f, 230.0f, 140.0f);
        picture_label(12.0f, 145.0f, "Bezugsh\x94he");
        const float fx[] = {80.0f, 160.0f, 160.0f, 80.0f, 80.0f};
        const float fy[] = {60.0f, 60.0f, 80.0f, 80.0f, 60.0f};
        mask::Mline(fx, fy, 5);
        const float cx[] = {110.0f, 110.0f, 130.0f, 130.0f};
        const float cy[] = {140.0f, 80.0f, 80.0f, 140.0f};
        mask::Mline(cx, cy, 4);
        picture_line(190.0f, 140.0f, 190.0f, 60.0f);
        picture_line(185.0f, 60.0f, 195.0f, 60.0f);
        picture_label(196.0f, 98.0f, "t");
        for (float x = 10.0f; x < 230.0f; x += 12.0f) picture_line(x, 36.0f, x + 6.0f, 36.0f);
        picture_label(12.0f, 26.0f, "Grundwasser");
    }, false);
}

void mask_pictures() {
    struct Bild {
        int nummer, typ, form, fuge;
    };
    const Bild maske3[] = {{61, 1, 1, 1}, {62, 3, 1, 2}, {63, 3, 1, 1}, {64, 2, 1, 2}, {65, 2, 1, 1}, {67, 1, 2, 1}};
    for (const Bild& b : maske3)
        footing_views_picture("FDMT_0" + std::to_string(b.nummer) + ".MTA", b.typ, b.form, b.fuge, false);
    soil_picture("FDMT_066.MTA");
    const Bild maske4[] = {{111, 1, 1, 1}, {113, 1, 2, 1}, {115, 3, 1, 2}, {119, 3, 1, 1},
                           {121, 4, 1, 1}, {123, 2, 1, 2}, {125, 2, 1, 1}};
    for (const Bild& b : maske4)
        for (int hoehe = 0; hoehe <= 1; ++hoehe)
            footing_views_picture("FDMT_" + std::to_string(b.nummer + hoehe) + ".MTA", b.typ, b.form, b.fuge,
                                  hoehe == 1);
}

void footing_input_files(const fs::path& data) {
    mask_file(data, "FDMT_EIN.MSK", kM4k);
    mask_file(data, "fund_aus.msk", kM4k);
    mask_file(data, "FDMT_GRF.MSK", kM4k);
    help_files(data / "FDMT_HLP.txt", kM4k, "FDMT_HLP");
    mask_pictures();
    std::vector<std::string> meldungen;
    for (const kernel::VorbcodeEintrag& e : kernel::kVorbcodes) {
        char code[8];
        std::snprintf(code, sizeof code, "%5d ", static_cast<int>(e.code));
        meldungen.push_back(code + std::string(e.text));
    }
    text_file(kM4k + "vorb_err.hlp", meldungen);
}
