/*
 * Converts numbers and texts to records and back, guided by Fortran-style format strings or by the
 * list-directed rules. A formatted call parses its format into a flat node list, then a loop pairs
 * each data descriptor that Walker hands out with the next element from ItemCursor; the edit
 * routines convert that one element, while Walker carries out slashes, skips and literals on the
 * current record through Control. List-directed calls go without a format, straight from the
 * cursor to fixed widths or from ListScanner to the items. Errors come back as status codes tested
 * as nonzero and end the call at once, while an output value too wide for its field merely becomes
 * stars.
 */
#include "platform/io/format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace orv::io {

namespace {

// ---------------------------------------------------------------------------
// Parsed formats

enum class Op : std::uint8_t { I, F, E, G, A, X, Lit, Slash, Colon, Scale, Open, Close };

// A repeat count stays a number: 3I5 is one node with rep 3 and w 5, and Walker does the
// repeating.
struct Node {
    explicit Node(Op o) : op(o) {}
    Op op;
    int rep = 1;
    // Besides a field width this carries the count of nX and the signed factor of nP, so -2P is
    // stored as w = -2.
    int w = -1;  // -1: not given (A)
    int d = 0;
    int e = -1;  // exponent digits, -1: not given
    int m = -1;  // minimum digits of Iw.m
    std::string lit;
    int match = -1;  // Open <-> Close
};

// The nodes lie in reading order with the brackets among them, and node 0 is the outermost Open.
// (I5,2(F8.2)) becomes Open, I5, Open with rep 2, F8.2, Close, Close; revert is then 2, the last
// group closed directly inside the outer brackets. Without such a group revert is 0 and the whole
// format is used again.
struct Format {
    std::vector<Node> nodes;
    int revert = 0;  // where reversion starts: an Open node
};

bool is_blank(char c) { return c == ' ' || c == '\t'; }

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Reads the format once from left to right, with i_ at the next unread character. The text is held
// as a view and has to stay alive during parse; literals are copied into their nodes.
class Parser {
public:
    explicit Parser(std::string_view s) : s_(s) {}

    int parse(Format& f) {
        skip();
        if (i_ >= s_.size() || s_[i_] != '(') return IOS_BAD_FORMAT;
        ++i_;
        // Node indices of the brackets not yet closed. The outer one is in it from the start, so a
        // size of 1 means top level and the loop ends when the list runs empty.
        std::vector<int> open{0};
        f.nodes.push_back(Node(Op::Open));
        int last_top_group = -1;
        for (;;) {
            skip();
            if (i_ >= s_.size()) return IOS_BAD_FORMAT;
            char c = s_[i_];
            // Commas are simply passed over, so 1PE12.4 and 1P,E12.4 give the same nodes.
            if (c == ',') { ++i_; continue; }
            if (c == ')') {
                ++i_;
                int o = open.back();
                open.pop_back();
                Node n(Op::Close);
                n.match = o;
                f.nodes[static_cast<std::size_t>(o)].match = static_cast<int>(f.nodes.size());
                f.nodes.push_back(n);
                if (open.empty()) break;  // anything behind the last ")" is not read
                // After the pop a size of 1 means that the group just closed lies directly in the
                // outer brackets. A later one replaces an earlier one; deeper groups do not count.
                if (open.size() == 1) last_top_group = o;
                continue;
            }
            if (c == '\'' || c == '"') {
                Node n(Op::Lit);
                if (!quoted(n.lit)) return IOS_BAD_FORMAT;
                f.nodes.push_back(std::move(n));
                continue;
            }
            if (c == '/') { ++i_; f.nodes.push_back(Node(Op::Slash)); continue; }
            if (c == ':') { ++i_; f.nodes.push_back(Node(Op::Colon)); continue; }

            int sign = 1;
            if (c == '-' || c == '+') {
                sign = c == '-' ? -1 : 1;
                ++i_;
                skip();
            }
            // -1 marks a missing count, as distinct from a written 0: it becomes 1 for repeats and
            // skips but is an error before P and H.
            int count = -1;
            if (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) count = number();
            skip();
            if (i_ >= s_.size()) return IOS_BAD_FORMAT;
            c = upper(s_[i_]);
            // A minus sign has a meaning just for the scale factor, so -3X is refused. A plus sign
            // is let through: +3I5 reads as 3I5.
            if (sign < 0 && c != 'P') return IOS_BAD_FORMAT;
            if (c == 'P') {
                if (count < 0) return IOS_BAD_FORMAT;
                ++i_;
                Node n(Op::Scale);
                n.w = sign * count;
                f.nodes.push_back(n);
                continue;
            }
            // A repeat of zero is refused, while 0X is a skip of nothing. 0P was taken above,
            // since it switches scaling off.
            if (count == 0 && c != 'X') return IOS_BAD_FORMAT;
            if (c == '(') {
                ++i_;
                Node n(Op::Open);
                n.rep = count < 0 ? 1 : count;
                open.push_back(static_cast<int>(f.nodes.size()));
                f.nodes.push_back(n);
                continue;
            }
            if (c == '/') {
                ++i_;
                Node n(Op::Slash);
                n.rep = count < 0 ? 1 : count;
                f.nodes.push_back(n);
                continue;
            }
            if (c == 'X') {
                ++i_;
                Node n(Op::X);
                n.w = count < 0 ? 1 : count;
                f.nodes.push_back(n);
                continue;
            }
            if (c == 'H') {
                // Hollerith: the next `count` characters as they stand, blanks included.
                ++i_;
                // substr would quietly return a shorter text, so a count reaching past the end is
                // refused first. Inside the counted text brackets lose their meaning: 3HA)B gives
                // A)B.
                if (count < 0 || i_ + static_cast<std::size_t>(count) > s_.size()) return IOS_BAD_FORMAT;
                Node n(Op::Lit);
                n.lit = std::string(s_.substr(i_, static_cast<std::size_t>(count)));
                i_ += static_cast<std::size_t>(count);
                f.nodes.push_back(std::move(n));
                continue;
            }
            Node n(Op::I);
            n.rep = count < 0 ? 1 : count;
            ++i_;
            switch (c) {
            case 'I': n.op = Op::I; break;
            case 'F': n.op = Op::F; break;
            case 'E': n.op = Op::E; break;
            case 'G': n.op = Op::G; break;
            case 'A': n.op = Op::A; break;
            default: return IOS_BAD_FORMAT;
            }
            skip();
            bool has_w = i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]));
            if (has_w) n.w = number();
            // A may stand without a width; w then stays -1, and the editing uses the length of the
            // text or item. The numeric kinds need a width.
            if (n.op == Op::A) {
                if (has_w && n.w == 0) return IOS_BAD_FORMAT;
            } else {
                if (!has_w) return IOS_BAD_FORMAT;
                skip();
                bool has_d = i_ < s_.size() && s_[i_] == '.';
                if (has_d) {
                    ++i_;
                    skip();
                    if (i_ >= s_.size() || !std::isdigit(static_cast<unsigned char>(s_[i_])))
                        return IOS_BAD_FORMAT;
                    int v = number();
                    if (n.op == Op::I) n.m = v; else n.d = v;
                } else if (n.op != Op::I) {
                    return IOS_BAD_FORMAT;
                }
                if (n.op == Op::E || n.op == Op::G) {
                    skip();
                    if (i_ + 1 < s_.size() && upper(s_[i_]) == 'E' &&
                        std::isdigit(static_cast<unsigned char>(s_[i_ + 1]))) {
                        ++i_;
                        n.e = number();
                        if (n.e == 0) return IOS_BAD_FORMAT;
                    }
                }
                if (n.w == 0 && n.op != Op::I && n.op != Op::F) return IOS_BAD_FORMAT;
            }
            f.nodes.push_back(n);
        }
        f.revert = last_top_group >= 0 ? last_top_group : 0;
        return IOS_OK;
    }

private:
    void skip() {
        while (i_ < s_.size() && is_blank(s_[i_])) ++i_;
    }
    // The caller has made sure that a digit comes next. Blanks among the digits are stepped over,
    // so 1 2 is 12. Once the value has reached 100000 further digits are consumed but dropped,
    // which keeps the result at or below 999999 and clear of overflow.
    int number() {
        long v = 0;
        while (i_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[i_])) || is_blank(s_[i_]))) {
            if (!is_blank(s_[i_]) && v < 100000) v = v * 10 + (s_[i_] - '0');
            ++i_;
        }
        return static_cast<int>(v);
    }
    // A doubled quote stands for one, so 'it''s' gives it's. False means that the format ended
    // before the closing quote.
    bool quoted(std::string& out) {
        char q = s_[i_++];
        for (;;) {
            if (i_ >= s_.size()) return false;
            char c = s_[i_++];
            if (c == q) {
                if (i_ < s_.size() && s_[i_] == q) {
                    out += q;
                    ++i_;
                    continue;
                }
                return true;
            }
            out += c;
        }
    }

    std::string_view s_;
    std::size_t i_ = 0;
};

// ---------------------------------------------------------------------------
// Walking a format: hands out data descriptors one by one and carries out the
// control descriptors between them.

class Control {
public:
    virtual int next_record() = 0;  // "/" and reversion
    virtual void skip(int n) = 0;   // nX
    virtual int literal(const std::string& s) = 0;
protected:
    // Protected and not virtual: the records are locals of the calling routine and are not deleted
    // through this base.
    ~Control() = default;
};

// Keeps its place between calls, so next goes on where the last call stopped. stack_ has a frame
// for each bracket now open with the passes still due, the running one included. pending_ points
// into the node list, so the Format must outlive the walk and stay unchanged during it.
class Walker {
public:
    Walker(const Format& f, Control& c) : f_(f), c_(c) {}

    // The next data descriptor, or nullptr when the statement ends here. Control
    // descriptors on the way are carried out; with no items left the walk stops at
    // the next data descriptor, a colon or the end of the format.
    const Node* next(bool items_left, int& status) {
        status = IOS_OK;
        // A repeated descriptor is handed out again without moving idx_, which already points
        // behind it. When the items run out the remaining repeats are dropped.
        if (pending_ && rep_left_ > 0) {
            if (!items_left) return nullptr;
            --rep_left_;
            return pending_;
        }
        pending_ = nullptr;
        for (;;) {
            const Node& n = f_.nodes[idx_];
            switch (n.op) {
            case Op::Open:
                stack_.push_back({idx_, n.rep});
                ++idx_;
                break;
            case Op::Close: {
                Frame& top = stack_.back();
                // left counts the running pass too: a group with rep 2 arrives here with 2, goes
                // back to the node behind its Open, and is popped on the second arrival.
                if (--top.left > 0) {
                    idx_ = top.open + 1;
                    break;
                }
                stack_.pop_back();
                if (!stack_.empty()) {
                    ++idx_;
                    break;
                }
                // End of the format.
                if (!items_left) return nullptr;
                if (!produced_) {  // a pass without a data descriptor would never end
                    status = IOS_BAD_FORMAT;
                    return nullptr;
                }
                // Cleared for each pass, because reversion may land on a group without a data
                // descriptor although the first pass had one, as in (I5,(1X)).
                produced_ = false;
                if ((status = c_.next_record()) != IOS_OK) return nullptr;
                idx_ = static_cast<std::size_t>(f_.revert);
                // A jump to an inner group passes by the outer Open, so its frame is put back by
                // hand. Without it the inner Close would empty the stack and be taken for the end
                // of the format. At index 0 the Open node pushes the frame itself.
                if (idx_ != 0) stack_.push_back({0, 1});
                break;
            }
            case Op::Slash:
                for (int k = 0; k < n.rep; ++k)
                    if ((status = c_.next_record()) != IOS_OK) return nullptr;
                ++idx_;
                break;
            case Op::Colon:
                // Cuts off text meant to stand between items: (I3,:,',') with a single item writes
                // no comma.
                if (!items_left) return nullptr;
                ++idx_;
                break;
            case Op::X:
                c_.skip(n.w);
                ++idx_;
                break;
            case Op::Lit:
                // Literals behind the last item are still carried out: (I3,' kN',I3) with one item
                // writes the number and the text, then stops at the second I3.
                if ((status = c_.literal(n.lit)) != IOS_OK) return nullptr;
                ++idx_;
                break;
            case Op::Scale:
                // The factor holds until another nP replaces it, also across records and
                // reversion.
                scale_ = n.w;
                ++idx_;
                break;
            default:
                if (!items_left) return nullptr;
                ++idx_;
                pending_ = &n;
                rep_left_ = n.rep - 1;
                produced_ = true;
                return &n;
            }
        }
    }

    int scale() const { return scale_; }

private:
    struct Frame {
        std::size_t open;
        int left;
    };
    const Format& f_;
    Control& c_;
    std::size_t idx_ = 0;
    std::vector<Frame> stack_;
    const Node* pending_ = nullptr;
    int rep_left_ = 0;
    int scale_ = 0;
    bool produced_ = false;
};

// ---------------------------------------------------------------------------
// Items, element by element.

template <typename ItemT>
class ItemCursor {
public:
    // Walks the items as one run of elements: i_ is the item, k_ the element within it. Settling
    // at once steps over empty items, so more() is right from the start even when the list holds
    // nothing but zero-length arrays.
    explicit ItemCursor(std::span<const ItemT> items) : items_(items) { settle(); }
    bool more() const { return i_ < items_.size(); }
    // Valid just while more() is true, as are the element pointers below.
    const ItemRef& ref() const { return items_[i_].ref(); }
    void advance() {
        ++k_;
        settle();
    }

    char* chars() const { return static_cast<char*>(ref().p) + k_ * ref().len; }
    template <typename T> T* at() const { return static_cast<T*>(ref().p) + k_; }

private:
    void settle() {
        // A loop and not a single test, since several empty items may follow each other.
        while (i_ < items_.size() && k_ >= items_[i_].ref().count) {
            ++i_;
            k_ = 0;
        }
    }
    std::span<const ItemT> items_;
    std::size_t i_ = 0;
    std::size_t k_ = 0;
};

bool is_int(ItemType t) { return t == ItemType::Int16 || t == ItemType::Int32; }
bool is_real(ItemType t) { return t == ItemType::Float || t == ItemType::Double; }
bool is_text(ItemType t) { return t == ItemType::Chars || t == ItemType::String; }

template <typename C>
long long int_value(const C& c) {
    // Whatever is not Int16 is read as Int32, so the caller has to check with is_int first.
    // real_value relies on is_real in the same way.
    return c.ref().type == ItemType::Int16 ? *c.template at<std::int16_t>() : *c.template at<std::int32_t>();
}
template <typename C>
double real_value(const C& c) {
    return c.ref().type == ItemType::Float ? static_cast<double>(*c.template at<float>()) : *c.template at<double>();
}
template <typename C>
std::string_view text_value(const C& c) {
    // Both branches return a view on the caller's memory. A fixed-length text comes with its
    // padding blanks.
    if (c.ref().type == ItemType::String) return *static_cast<const std::string*>(c.ref().p);
    return {c.chars(), c.ref().len};
}

// ---------------------------------------------------------------------------
// Decimal digits of a magnitude, rounded half away from zero.

struct Digits {
    std::string d;  // value = 0.d x 10^e1; empty for zero
    int e1 = 0;
};

// Rounds |x| (finite, >= 0) to `n` significant digits, or, when `fixed`, to `n`
// places after the point of |x| x 10^shift.
Digits round_abs(double ax, bool fixed, int n, int shift) {
    // shift is applied to the exponent alone, further down. Multiplying ax by a power of ten
    // instead could add a rounding error before the digits are taken.
    Digits r;
    if (ax == 0) return r;
    // 40 digits settle every rounding but an apparent tie; an apparent tie is
    // checked against the exact expansion (a double needs at most 767 digits).
    for (int prec : {40, 800}) {
        char buf[900];
        // prec includes the digit before the point while to_chars counts those behind it, hence
        // the -1. 800 digits with point and exponent still fit in buf.
        auto res = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::scientific, prec - 1);
        std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));
        std::size_t epos = s.find('e');
        std::string digs;
        digs += s[0];
        if (epos > 2) digs.append(s.substr(2, epos - 2));
        int exp10 = 0;
        // from_chars accepts a minus sign but no plus, so a plus is stepped over.
        std::from_chars(s.data() + epos + (s[epos + 1] == '+' ? 2 : 1), s.data() + s.size(), exp10);
        // Scientific form has one digit before the point and 0.d has none, hence the + 1. For
        // fixed places the digits to keep are those before the point plus n: 12.34567 with n = 2
        // has e1 = 2, keeps 4 digits and gives 1235, read as 12.35.
        int e1 = exp10 + 1 + shift;
        int keep = fixed ? e1 + n : n;
        // Below a tenth of the last place the result is zero. A keep of 0 must go on, since 0.5
        // without decimals still rounds up to 1.
        if (keep < 0) return r;
        if (static_cast<std::size_t>(keep) >= digs.size()) {
            // More digits are wanted than the short expansion has, so the long one is made. There
            // the digits are exact and digit_at supplies zeros behind them.
            if (prec == 40) continue;
            r.d = digs;
            r.e1 = e1;
            return r;
        }
        bool up = digs[static_cast<std::size_t>(keep)] >= '5';
        if (prec == 40 && digs[static_cast<std::size_t>(keep)] == '5' &&
            digs.find_first_not_of('0', static_cast<std::size_t>(keep) + 1) == std::string::npos)
            continue;
        std::string kept = digs.substr(0, static_cast<std::size_t>(keep));
        if (up) {
            // The carry runs left over the nines. 9.996 to three significant digits keeps 999,
            // which turns into 000, gets a 1 in front and raises e1 to 2; the last zero is dropped
            // to stay at three digits. With two fixed places it stays, because the number now has
            // one more digit before the point: 10.00.
            int i = keep - 1;
            while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') kept[static_cast<std::size_t>(i--)] = '0';
            if (i >= 0) {
                ++kept[static_cast<std::size_t>(i)];
            } else {
                kept.insert(kept.begin(), '1');
                ++e1;
                if (!fixed) kept.pop_back();
            }
        }
        if (kept.find_first_not_of('0') == std::string::npos) return r;  // rounded to zero
        r.d = kept;
        r.e1 = e1;
        return r;
    }
    return r;
}

// Positions on either side of the stored digits read as 0. 0.05 with two places is held as 5 with
// e1 = -1; edit_F then asks for index -1 and 0 and gets 05.
char digit_at(const Digits& g, int i) {  // i-th digit after the point of 0.d
    return (i >= 0 && static_cast<std::size_t>(i) < g.d.size()) ? g.d[static_cast<std::size_t>(i)] : '0';
}

std::string stars(int w) { return std::string(static_cast<std::size_t>(w), '*'); }

// Pads on the left to w columns and gives stars when the text is too long. Width 0 returns the
// bare text.
std::string right(std::string s, int w) {
    if (w <= 0) return s;
    if (static_cast<int>(s.size()) > w) return stars(w);
    return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

// Infinity and NaN as gfortran writes them.
bool special(double x, int w, std::string& out) {
    if (std::isnan(x)) {
        out = w >= 3 || w == 0 ? right("NaN", w) : stars(w);
        return true;
    }
    if (std::isinf(x)) {
        bool neg = x < 0;
        // The long word needs 8 columns, or 9 with a minus sign, so minus infinity in 8 columns
        // becomes -Inf behind four blanks.
        std::string s = (w == 0 || w >= 8 + (neg ? 1 : 0)) ? "Infinity" : "Inf";
        if (neg) s = "-" + s;
        out = (w == 0 || static_cast<int>(s.size()) <= w) ? right(s, w) : stars(w);
        return true;
    }
    return false;
}

// m is the minimum number of digits, -1 when absent, and does not count the sign: in I5.3, 7 gives
// 007 behind two blanks and -7 gives -007 behind one. With m = 0 a zero leaves the field blank.
std::string edit_I(long long v, int w, int m) {
    std::string digits = v == 0 ? std::string("0") : std::to_string(v < 0 ? -v : v);
    if (m >= 0) {
        if (m == 0 && v == 0) digits.clear();
        else if (static_cast<int>(digits.size()) < m)
            digits.insert(0, static_cast<std::size_t>(m) - digits.size(), '0');
    }
    if (v < 0) digits.insert(digits.begin(), '-');
    if (w == 0) return digits;
    return right(digits, w);
}

std::string edit_F(double x, int w, int d, int scale) {
    std::string sp;
    if (special(x, w, sp)) return sp;
    // signbit also catches negative zero. The sign is taken before rounding, so -0.3 in F5.0 is
    // written as -0. behind two blanks.
    bool neg = std::signbit(x);
    Digits g = round_abs(std::fabs(x), true, d, scale);
    std::string ip;
    // The first e1 digits stand before the point. With e1 at 0 or below ip stays empty, which
    // marks a value under 1 for the choice of the leading zero.
    for (int i = 0; i < g.e1; ++i) ip += digit_at(g, i);
    std::string frac;
    for (int i = 0; i < d; ++i) frac += digit_at(g, g.e1 + i);
    std::string sign = neg ? "-" : "";
    if (!ip.empty()) return right(sign + ip + "." + frac, w);
    std::string with_zero = sign + "0." + frac;
    // The leading zero is given up when the column is needed: 0.5 in F3.2 is .50. Without decimals
    // it has to stay, as a point alone shows no digit.
    if (w == 0 || static_cast<int>(with_zero.size()) <= w || d == 0) return right(with_zero, w);
    return right(sign + "." + frac, w);
}

// Without a given width the exponent takes four columns: E+05, or +101 with the letter dropped for
// three digits. With one it is filled with zeros to e digits. When the digits do not go in, fits
// is false and edit_E returns stars.
std::string exponent_text(int x, int e, bool& fits) {
    fits = true;
    int ax = x < 0 ? -x : x;
    std::string digs = std::to_string(ax);
    char sign = x < 0 ? '-' : '+';
    if (e < 0) {
        if (ax <= 99) return std::string("E") + sign + (ax < 10 ? "0" : "") + digs;
        if (ax <= 999) return std::string(1, sign) + digs;
        fits = false;
        return {};
    }
    if (static_cast<int>(digs.size()) > e) {
        fits = false;
        return {};
    }
    return std::string("E") + sign + std::string(static_cast<std::size_t>(e) - digs.size(), '0') + digs;
}

std::string edit_E(double x, int w, int d, int e, int scale) {
    std::string sp;
    if (special(x, w, sp)) return sp;
    bool neg = std::signbit(x);
    int k = scale;
    // A positive factor puts k digits before the point and d + 1 - k behind it; otherwise -k zeros
    // follow the point, then d + k digits. Beyond these bounds a count would turn negative or no
    // digit would be left.
    if (k <= -d || k >= d + 2) return stars(w);
    int sig = k > 0 ? d + 1 : d + k;
    Digits g = round_abs(std::fabs(x), false, sig, 0);
    // The exponent makes up for the moved point, so the value stays the same: 1234.5 in E12.3 is
    // 0.123E+04, and with 1P in front 1.235E+03. Zero gets exponent 0.
    int ex = g.d.empty() ? 0 : g.e1 - k;
    std::string lead, frac;
    if (k > 0) {
        for (int i = 0; i < k; ++i) lead += digit_at(g, i);
        for (int i = k; i < sig; ++i) frac += digit_at(g, i);
    } else {
        frac.assign(static_cast<std::size_t>(-k), '0');
        for (int i = 0; i < sig; ++i) frac += digit_at(g, i);
    }
    bool fits;
    std::string exp = exponent_text(ex, e, fits);
    if (!fits) return stars(w);
    std::string sign = neg ? "-" : "";
    if (k > 0) return right(sign + lead + "." + frac + exp, w);
    std::string with_zero = sign + "0." + frac + exp;
    if (static_cast<int>(with_zero.size()) <= w) return right(with_zero, w);
    return right(sign + "." + frac + exp, w);
}

std::string edit_G(double x, int w, int d, int e, int scale) {
    std::string sp;
    if (special(x, w, sp)) return sp;
    // The columns an exponent would take. F form leaves them blank, so that its numbers line up
    // with those in E form.
    int n = e < 0 ? 4 : e + 2;
    if (x == 0 && d == 0) return edit_E(x, w, d, e, scale);
    int decimals = d - 1;
    if (x != 0) {
        Digits g = round_abs(std::fabs(x), false, d, 0);
        // The range is judged after rounding: 99.96 in G10.3 rounds to 100, so e1 is 3, no
        // decimals are left and 100. is written. Values that round below 0.1 or have more than d
        // digits before the point go to E form.
        if (g.d.empty() || g.e1 < 0 || g.e1 > d) return edit_E(x, w, d, e, scale);
        decimals = d - g.e1;
    }
    // In range: F editing in w - n columns (the scale factor does not apply), n blanks.
    if (w - n <= 0) return stars(w);
    std::string f = edit_F(x, w - n, decimals, 0);
    // Overflow of the narrower F field has to fill all w columns with stars, not just w - n of
    // them.
    if (f.find_first_not_of('*') == std::string::npos) return stars(w);
    return f + std::string(static_cast<std::size_t>(n), ' ');
}

// A field too narrow takes the leftmost characters, so ABC in A2 is AB. A wider one puts the
// blanks in front: A5 gives two blanks and ABC.
std::string edit_A(std::string_view t, int w) {
    if (w < 0) return std::string(t);
    std::size_t uw = static_cast<std::size_t>(w);
    if (uw <= t.size()) return std::string(t.substr(0, uw));
    return std::string(uw - t.size(), ' ') + std::string(t);
}

// ---------------------------------------------------------------------------
// Reading numbers.

std::string strip_blanks(std::string_view f) {
    std::string s;
    for (char c : f)
        if (!is_blank(c)) s += c;
    return s;
}

// Expects the blanks to be stripped already. An empty text is 0, since a blank field reads as
// zero, and so is a lone sign; list_read refuses the latter beforehand.
int parse_int(std::string_view s, long long& v) {
    std::size_t i = 0;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    if (i == s.size()) {
        v = 0;
        return IOS_OK;
    }
    long long acc = 0;
    for (; i < s.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return IOS_BAD_DATA;
        // Stops well before the product could overflow, yet far above the Int32 range, which
        // store_int checks.
        if (acc > 100000000000LL) return IOS_BAD_DATA;
        acc = acc * 10 + (s[i] - '0');
    }
    v = neg ? -acc : acc;
    return IOS_OK;
}

// A real in the forms the F, E and G descriptors read; `d` implied decimals when
// the mantissa has no point, `scale` applies when there is no exponent.
int parse_real(std::string_view s, int d, int scale, bool single, double& out) {
    // Split by hand because the accepted forms go beyond those of from_chars: 1.5D3 and 1.5+3 both
    // mean 1500.
    std::size_t i = 0;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    std::string mant;
    bool point = false;
    int ndig = 0, int_digits = 0;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            mant += c;
            ++ndig;
            if (!point) ++int_digits;
        } else if (c == '.' && !point) {
            point = true;
            mant += c;
        } else {
            break;
        }
    }
    bool has_exp = false;
    long exp = 0;
    if (i < s.size()) {
        char c = upper(s[i]);
        // The exponent may begin with a letter or directly with its sign. Either one without
        // digits behind it is refused below.
        if (c == 'E' || c == 'D' || c == 'Q') ++i;
        else if (c != '+' && c != '-') return IOS_BAD_DATA;
        bool eneg = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) eneg = s[i++] == '-';
        if (i == s.size()) return IOS_BAD_DATA;
        for (; i < s.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(s[i]))) return IOS_BAD_DATA;
            // Digits are checked but no longer added once exp has reached 100000, which keeps it
            // from overflowing.
            if (exp < 100000) exp = exp * 10 + (s[i] - '0');
        }
        if (eneg) exp = -exp;
        has_exp = true;
    }
    // Covers blank fields and a lone point: both are zero unless an exponent follows.
    if (ndig == 0) {
        if (has_exp) return IOS_BAD_DATA;
        out = neg ? -0.0 : 0.0;
        return IOS_OK;
    }
    // 1234 read with F6.2 becomes 1234e-2, so 12.34; a written point sets d aside. A scale factor
    // of 2 turns 12.5 into 12.5e-2, so 0.125, unless the field has an exponent of its own.
    if (!point) exp -= d;
    if (!has_exp) exp -= scale;
    std::string text = mant + "e" + std::to_string(exp);
    double v = 0;
    // Floats are parsed as float from the text, since a detour through double could round twice.
    if (single) {
        float fv = 0;
        auto r = std::from_chars(text.data(), text.data() + text.size(), fv);
        if (r.ec == std::errc::result_out_of_range) {
            // from_chars reports overflow and underflow alike. exp + int_digits approximates the
            // decimal magnitude and tells them apart: 1E400 is an error, 1E-400 becomes 0.
            if (exp + int_digits > 0) return IOS_BAD_DATA;
            fv = 0;
        } else if (r.ec != std::errc() || r.ptr != text.data() + text.size()) {
            return IOS_BAD_DATA;
        }
        v = fv;
    } else {
        auto r = std::from_chars(text.data(), text.data() + text.size(), v);
        if (r.ec == std::errc::result_out_of_range) {
            if (exp + int_digits > 0) return IOS_BAD_DATA;
            v = 0;
        } else if (r.ec != std::errc() || r.ptr != text.data() + text.size()) {
            return IOS_BAD_DATA;
        }
    }
    out = neg ? -v : v;
    return IOS_OK;
}

template <typename C>
int store_int(const C& c, long long v) {
    // The range is tested before the store, so a refused value leaves the item as it was: 40000
    // fits Int32 but not Int16.
    if (c.ref().type == ItemType::Int16) {
        if (v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max())
            return IOS_BAD_DATA;
        *c.template at<std::int16_t>() = static_cast<std::int16_t>(v);
    } else {
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
            return IOS_BAD_DATA;
        *c.template at<std::int32_t>() = static_cast<std::int32_t>(v);
    }
    return IOS_OK;
}

template <typename C>
void store_real(const C& c, double v) {
    if (c.ref().type == ItemType::Float) *c.template at<float>() = static_cast<float>(v);
    else *c.template at<double>() = v;
}

// Texts into a fixed-length item: the Fortran rules for Aw input.
template <typename C>
void store_text(const C& c, std::string_view field, bool from_a_field) {
    if (c.ref().type == ItemType::String) {
        *static_cast<std::string*>(c.ref().p) = std::string(field);
        return;
    }
    std::size_t len = c.ref().len;
    char* p = c.chars();
    // HELLO from a field into three characters is LLO, but from list input it is HEL. Shorter
    // texts are filled with blanks behind.
    if (from_a_field && field.size() >= len) {
        std::memcpy(p, field.data() + (field.size() - len), len);  // the rightmost characters
        return;
    }
    std::size_t n = std::min(len, field.size());
    std::memcpy(p, field.data(), n);
    std::memset(p + n, ' ', len - n);
}

// ---------------------------------------------------------------------------
// Formatted output

class OutRecord final : public Control {
public:
    explicit OutRecord(RecordSink& sink) : sink_(sink) {}
    // Hands over what has been gathered and begins an empty record, so two slashes in a row put an
    // empty one between.
    int next_record() override {
        int st = sink_.put(rec_);
        rec_.clear();
        pos_ = 0;
        return st;
    }
    // Moves the position and writes nothing; put fills the gap once more text follows. An nX at
    // the end of a record therefore adds no blanks.
    void skip(int n) override { pos_ += static_cast<std::size_t>(n); }
    int literal(const std::string& s) override {
        put(s);
        return IOS_OK;
    }
    void put(const std::string& s) {
        if (pos_ > rec_.size()) rec_.resize(pos_, ' ');
        rec_.replace(pos_, std::min(s.size(), rec_.size() - pos_), s);
        pos_ += s.size();
    }
    // The last record has no slash behind it and would be lost without this call.
    int finish() { return sink_.put(rec_); }

private:
    RecordSink& sink_;
    std::string rec_;
    std::size_t pos_ = 0;
};

// A descriptor that does not suit the item is a format error and no conversion is tried: an
// integer under F5.1 is refused. G is the one that takes every type.
int edit_out(const Node& n, const ItemCursor<OutItem>& c, int scale, std::string& out) {
    ItemType t = c.ref().type;
    switch (n.op) {
    case Op::I:
        if (!is_int(t)) return IOS_BAD_FORMAT;
        out = edit_I(int_value(c), n.w, n.m);
        return IOS_OK;
    case Op::F:
        if (!is_real(t)) return IOS_BAD_FORMAT;
        out = edit_F(real_value(c), n.w, n.d, scale);
        return IOS_OK;
    case Op::E:
        if (!is_real(t)) return IOS_BAD_FORMAT;
        out = edit_E(real_value(c), n.w, n.d, n.e, scale);
        return IOS_OK;
    case Op::G:
        // Under G the decimals have no meaning for an integer, so m is passed as -1 and the field
        // acts like plain Iw.
        if (is_int(t)) out = edit_I(int_value(c), n.w, -1);
        else if (is_real(t)) out = edit_G(real_value(c), n.w, n.d, n.e, scale);
        else out = edit_A(text_value(c), n.w);
        return IOS_OK;
    case Op::A:
        if (!is_text(t)) return IOS_BAD_FORMAT;
        out = edit_A(text_value(c), n.w);
        return IOS_OK;
    default:
        return IOS_BAD_FORMAT;
    }
}

// ---------------------------------------------------------------------------
// Formatted input

class InRecord final : public Control {
public:
    explicit InRecord(RecordSource& src) : src_(src) {}
    int first() { return src_.get(rec_); }
    int next_record() override {
        pos_ = 0;
        return src_.get(rec_);
    }
    void skip(int n) override { pos_ += static_cast<std::size_t>(n); }
    // When reading, a literal steps over as many columns as it is long; what stands there is not
    // compared.
    int literal(const std::string& s) override {
        pos_ += s.size();
        return IOS_OK;
    }
    // w characters from the current position, blank-padded past the record's end.
    std::string field(std::size_t w, bool comma_ends) {
        // A comma ends a numeric field early and is used up with it: 12,345 read with 2I5 gives 12
        // and 345. In text fields it is an ordinary character.
        std::string f;
        std::size_t i = pos_;
        for (std::size_t k = 0; k < w; ++k, ++i) {
            char c = i < rec_.size() ? rec_[i] : ' ';
            if (comma_ends && c == ',') {
                pos_ = i + 1;
                return f;
            }
            f += c;
        }
        pos_ = i;
        return f;
    }
    std::string rest() {
        // An nX may have moved the position past the end, where substr would throw.
        std::string f = pos_ < rec_.size() ? rec_.substr(pos_) : std::string();
        pos_ = std::max(pos_, rec_.size());
        return f;
    }

private:
    RecordSource& src_;
    std::string rec_;
    std::size_t pos_ = 0;
};

int edit_in(const Node& n, const ItemCursor<InItem>& c, int scale, InRecord& r) {
    ItemType t = c.ref().type;
    Op op = n.op;
    // G takes its meaning from the item, so the rest deals with the plain kinds. F and E read
    // alike.
    if (op == Op::G) op = is_int(t) ? Op::I : is_real(t) ? Op::F : Op::A;
    if (op == Op::A) {
        if (!is_text(t)) return IOS_BAD_FORMAT;
        // Without a width a std::string takes the rest of the record and a fixed text as many
        // characters as it holds.
        if (n.w < 0) {
            if (t == ItemType::String) store_text(c, r.rest(), true);
            else store_text(c, r.field(c.ref().len, false), true);
        } else {
            store_text(c, r.field(static_cast<std::size_t>(n.w), false), true);
        }
        return IOS_OK;
    }
    // Blanks inside a numeric field are dropped and do not count as zeros: 1 2 is 12.
    std::string f = strip_blanks(r.field(static_cast<std::size_t>(n.w), true));
    if (op == Op::I) {
        if (!is_int(t)) return IOS_BAD_FORMAT;
        long long v = 0;
        if (int st = parse_int(f, v)) return st;
        return store_int(c, v);
    }
    if (!is_real(t)) return IOS_BAD_FORMAT;
    double v = 0;
    if (int st = parse_real(f, n.d, scale, t == ItemType::Float, v)) return st;
    store_real(c, v);
    return IOS_OK;
}

// ---------------------------------------------------------------------------
// List-directed output, in the manner of gfortran: INTEGER as I11, INTEGER*2 as I6,
// REAL with 9 and DOUBLE PRECISION with 17 significant digits, each behind a
// separating blank; texts as they stand, with no blank between two texts.

std::string list_real(double x, int sig, int e) {
    // Works like G editing with scale 1 in fixed columns, n of them kept for the exponent. A float
    // 1.5 has e1 = 1, so 8 decimals in 12 columns: 1.50000000 behind two blanks, with four blanks
    // after it.
    int n = e + 2;
    int w = sig == 9 ? 16 : 25;
    if (x == 0) return edit_F(x, w - n, sig - 1, 0) + std::string(static_cast<std::size_t>(n), ' ');
    std::string sp;
    if (special(x, 0, sp)) return sp;
    Digits g = round_abs(std::fabs(x), false, sig, 0);
    if (!g.d.empty() && g.e1 >= 0 && g.e1 <= sig)
        return edit_F(x, w - n, sig - g.e1, 0) + std::string(static_cast<std::size_t>(n), ' ');
    return edit_E(x, w, sig - 1, e, 1);
}

// ---------------------------------------------------------------------------
// List-directed input

class ListScanner {
public:
    explicit ListScanner(RecordSource& src) : src_(src) {}

    enum class Kind { Value, Null, End };

    // The next value of the list; `quoted` tells a delimited text.
    int next(Kind& kind, std::string& value, bool& quoted) {
        quoted = false;
        // Works off the rest of a repeat such as 3*7 without touching the record; the first 7 came
        // from the scan itself.
        if (repeat_left_ > 0) {
            --repeat_left_;
            kind = repeat_null_ ? Kind::Null : Kind::Value;
            value = repeat_value_;
            quoted = repeat_quoted_;
            return IOS_OK;
        }
        // The slash stays in force, so later calls report the end again and fetch no further
        // record.
        if (ended_) {
            kind = Kind::End;
            return IOS_OK;
        }
        for (;;) {
            // Records are fetched on demand, so one list may run over several lines.
            if (!have_) {
                if (int st = src_.get(rec_)) return st;
                have_ = true;
                pos_ = 0;
            }
            while (pos_ < rec_.size() && (is_blank(rec_[pos_]) || rec_[pos_] == '\r')) ++pos_;
            if (pos_ >= rec_.size()) {
                have_ = false;  // the record's end is a blank
                continue;
            }
            char c = rec_[pos_];
            if (c == ',') {
                ++pos_;
                // The first comma behind a value merely separates; another stands for an omitted
                // value. 1,,2 gives 1, Null, 2, and a comma at the start of the list is Null as
                // well.
                if (after_value_) {
                    after_value_ = false;
                    continue;
                }
                kind = Kind::Null;
                return IOS_OK;
            }
            if (c == '/') {
                ended_ = true;
                kind = Kind::End;
                return IOS_OK;
            }
            std::string tok;
            bool q = false;
            if (c == '\'' || c == '"') {
                q = true;
                if (!quoted_text(tok)) return IOS_BAD_DATA;
            } else {
                while (pos_ < rec_.size() && !is_blank(rec_[pos_]) && rec_[pos_] != ',' &&
                       rec_[pos_] != '/' && rec_[pos_] != '\r')
                    tok += rec_[pos_++];
                std::size_t star = tok.find('*');
                // Nothing but digits before the star makes a repeat count. In A*B the star belongs
                // to the value.
                if (star != std::string::npos && star > 0 &&
                    tok.find_first_not_of("0123456789") == star) {
                    long r = 0;
                    std::from_chars(tok.data(), tok.data() + star, r);
                    // r stays 0 when from_chars finds the count too large, so this refuses
                    // overflow along with 0*5.
                    if (r <= 0) return IOS_BAD_DATA;
                    std::string rest = tok.substr(star + 1);
                    repeat_null_ = rest.empty();
                    if (!rest.empty() && (rest[0] == '\'' || rest[0] == '"')) {
                        // The token was cut at the first blank or separator, which may lie inside
                        // the quotes: 2*'a b' was cut to 2*'a. The position goes back to the quote
                        // and the text is read again in full.
                        pos_ -= rest.size();
                        rest.clear();
                        if (!quoted_text(rest)) return IOS_BAD_DATA;
                        repeat_quoted_ = true;
                    } else {
                        repeat_quoted_ = false;
                    }
                    repeat_value_ = rest;
                    repeat_left_ = r - 1;
                    after_value_ = true;
                    kind = repeat_null_ ? Kind::Null : Kind::Value;
                    value = repeat_value_;
                    quoted = repeat_quoted_;
                    return IOS_OK;
                }
            }
            after_value_ = true;
            kind = Kind::Value;
            value = tok;
            quoted = q;
            return IOS_OK;
        }
    }

private:
    // The closing quote has to stand in the same record; a text running past its end is refused.
    bool quoted_text(std::string& out) {
        char q = rec_[pos_++];
        for (;;) {
            if (pos_ >= rec_.size()) return false;
            char c = rec_[pos_++];
            if (c == q) {
                if (pos_ < rec_.size() && rec_[pos_] == q) {
                    out += q;
                    ++pos_;
                    continue;
                }
                return true;
            }
            out += c;
        }
    }

    RecordSource& src_;
    std::string rec_;
    std::size_t pos_ = 0;
    bool have_ = false;
    bool after_value_ = false;
    bool ended_ = false;
    long repeat_left_ = 0;
    bool repeat_null_ = false;
    bool repeat_quoted_ = false;
    std::string repeat_value_;
};

// ---------------------------------------------------------------------------
// Internal files

class StringSink final : public RecordSink {
public:
    explicit StringSink(std::string& s) : s_(s) {}
    int put(std::string_view rec) override {
        // An internal file is a single record, so a slash or reversion in the format fails here on
        // the second put.
        if (done_) return IOS_RECORD_OVERFLOW;
        s_.assign(rec);
        done_ = true;
        return IOS_OK;
    }
private:
    std::string& s_;
    bool done_ = false;
};

class FixedSink final : public RecordSink {
public:
    explicit FixedSink(std::span<char> s) : s_(s) {}
    int put(std::string_view rec) override {
        // Tested before the copy, so a record that is too long leaves the buffer as it was. A
        // shorter one is filled with blanks and gets no closing NUL.
        if (done_ || rec.size() > s_.size()) return IOS_RECORD_OVERFLOW;
        std::memcpy(s_.data(), rec.data(), rec.size());
        std::memset(s_.data() + rec.size(), ' ', s_.size() - rec.size());
        done_ = true;
        return IOS_OK;
    }
private:
    std::span<char> s_;
    bool done_ = false;
};

class StringSource final : public RecordSource {
public:
    explicit StringSource(std::string_view s) : s_(s) {}
    int get(std::string& rec) override {
        // A format or list that asks for a second record gets end of file.
        if (done_) return IOS_EOF;
        rec.assign(s_);
        done_ = true;
        return IOS_OK;
    }
private:
    std::string_view s_;
    bool done_ = false;
};

}  // namespace

// ---------------------------------------------------------------------------

int format_write(RecordSink& out, std::string_view fmt, OutItems items) {
    Format f;
    if (int st = Parser(fmt).parse(f)) return st;
    OutRecord rec(out);
    Walker walk(f, rec);
    ItemCursor<OutItem> cur(items);
    for (;;) {
        int st = IOS_OK;
        // Called even with no items, so a format of literals alone still writes its text. more()
        // decides whether the walk may stop or has to revert.
        const Node* n = walk.next(cur.more(), st);
        if (st) return st;
        if (!n) break;
        std::string text;
        // scale() is read after next, which may just have passed an nP in front of this
        // descriptor.
        if ((st = edit_out(*n, cur, walk.scale(), text))) return st;
        rec.put(text);
        cur.advance();
    }
    // Reached on success alone: after an error the unfinished record is not put, though earlier
    // ones are already out.
    return rec.finish();
}

int format_read(RecordSource& in, std::string_view fmt, InItems items) {
    Format f;
    if (int st = Parser(fmt).parse(f)) return st;
    InRecord rec(in);
    // Fetched before the walk begins, so a formatted read with no items also uses up a record.
    if (int st = rec.first()) return st;
    Walker walk(f, rec);
    ItemCursor<InItem> cur(items);
    for (;;) {
        int st = IOS_OK;
        const Node* n = walk.next(cur.more(), st);
        if (st) return st;
        if (!n) break;
        if ((st = edit_in(*n, cur, walk.scale(), rec))) return st;
        cur.advance();
    }
    return IOS_OK;
}

int list_write(RecordSink& out, OutItems items) {
    // This blank separates the first item from the margin, so the loop adds none for it.
    std::string rec = " ";
    bool first = true, prev_text = false;
    for (ItemCursor<OutItem> c(items); c.more(); c.advance()) {
        ItemType t = c.ref().type;
        bool text = is_text(t);
        if (!first && !(text && prev_text)) rec += ' ';
        switch (t) {
        // 6 and 11 columns just hold -32768 and -2147483648, so no integer turns into stars.
        case ItemType::Int16: rec += edit_I(int_value(c), 6, -1); break;
        case ItemType::Int32: rec += edit_I(int_value(c), 11, -1); break;
        case ItemType::Float: rec += list_real(real_value(c), 9, 2); break;
        case ItemType::Double: rec += list_real(real_value(c), 17, 3); break;
        default: rec += text_value(c); break;
        }
        first = false;
        prev_text = text;
    }
    return out.put(rec);
}

int list_read(RecordSource& in, InItems items) {
    if (!ItemCursor<InItem>(items).more()) {
        // A READ with nothing to read still takes its record: readers skip lines so.
        std::string skipped;
        return in.get(skipped);
    }
    ListScanner scan(in);
    for (ItemCursor<InItem> c(items); c.more(); c.advance()) {
        ListScanner::Kind kind;
        std::string v;
        bool quoted;
        if (int st = scan.next(kind, v, quoted)) return st;
        // After a slash the remaining items keep their values; Null leaves just the current one
        // unchanged.
        if (kind == ListScanner::Kind::End) break;
        if (kind == ListScanner::Kind::Null) continue;
        ItemType t = c.ref().type;
        if (is_text(t)) {
            store_text(c, v, false);
            continue;
        }
        // A text item takes a token with or without quotes, but a number in quotes is an error.
        if (quoted) return IOS_BAD_DATA;
        if (is_int(t)) {
            long long iv = 0;
            // parse_int would read a lone sign as 0, which suits a fixed field but not a list.
            if (v == "+" || v == "-") return IOS_BAD_DATA;
            if (int st = parse_int(v, iv)) return st;
            if (int st = store_int(c, iv)) return st;
        } else {
            double dv = 0;
            // Likewise parse_real would accept a lone sign or point as 0.
            if (v.find_first_of("0123456789") == std::string::npos) return IOS_BAD_DATA;
            if (int st = parse_real(v, 0, 0, t == ItemType::Float, dv)) return st;
            store_real(c, dv);
        }
    }
    return IOS_OK;
}

int write_internal(std::string& record, std::string_view fmt, OutItems items) {
    StringSink sink(record);
    return format_write(sink, fmt, items);
}

int write_internal(std::string& record, std::string_view fmt, std::initializer_list<OutItem> items) {
    // The span points at the array behind the initializer list, which lives until the call has
    // returned.
    return write_internal(record, fmt, OutItems(items.begin(), items.size()));
}

int write_internal(std::span<char> record, std::string_view fmt, std::initializer_list<OutItem> items) {
    FixedSink sink(record);
    return format_write(sink, fmt, OutItems(items.begin(), items.size()));
}

int read_internal(std::string_view record, std::string_view fmt, InItems items) {
    StringSource src(record);
    return format_read(src, fmt, items);
}

int read_internal(std::string_view record, std::string_view fmt, std::initializer_list<InItem> items) {
    return read_internal(record, fmt, InItems(items.begin(), items.size()));
}

int write_internal_list(std::string& record, std::initializer_list<OutItem> items) {
    StringSink sink(record);
    return list_write(sink, OutItems(items.begin(), items.size()));
}

int read_internal_list(std::string_view record, std::initializer_list<InItem> items) {
    StringSource src(record);
    return list_read(src, InItems(items.begin(), items.size()));
}

}  // namespace orv::io
