// The messages of the German PC keyboard, worked out from how Windows reports each key:
// virtual key in wParam; lParam with repeat count 1, the scan code in bits 16-23,
// extended (bit 24), Alt held (bit 29), previous state (bit 30), release (bit 31).
#include "platform/ui/keyboard.h"

#include <gtest/gtest.h>

#include "platform/win/messages.h"
#include "ui_test_util.h"

namespace {

using namespace orv::win;
using orv::ui::Message;

constexpr std::uint32_t UP = KF_REPEAT | KF_UP;

Message M(std::uint32_t msg, int w, int scan, std::uint32_t flags = 0) {
    return Message{msg, static_cast<orv::ui::WParam>(w), static_cast<orv::ui::LParam>(1u | (unsigned(scan) << 16) | flags)};
}

struct StrokeCase {
    const char* name;
    std::vector<Message> expected;
};

TEST(KeyStroke, GivesTheMessagesOfTheGermanKeyboard) {
    const std::vector<StrokeCase> cases = {
        {"a", {M(WM_KEYDOWN, 'A', 30), M(WM_CHAR, 'a', 30), M(WM_KEYUP, 'A', 30, UP)}},
        {"Tab", {M(WM_KEYDOWN, 9, 15), M(WM_CHAR, 9, 15), M(WM_KEYUP, 9, 15, UP)}},
        {"Shift+Tab",
         {M(WM_KEYDOWN, 16, 42), M(WM_KEYDOWN, 9, 15), M(WM_CHAR, 9, 15), M(WM_KEYUP, 9, 15, UP),
          M(WM_KEYUP, 16, 42, UP)}},
        {"F11", {M(WM_KEYDOWN, 122, 87), M(WM_KEYUP, 122, 87, UP)}},
        {"F12", {M(WM_KEYDOWN, 123, 88), M(WM_KEYUP, 123, 88, UP)}},
        // F10 is a system key even without Alt.
        {"F10", {M(WM_SYSKEYDOWN, 121, 68), M(WM_SYSKEYUP, 121, 68, UP)}},
        {"Up", {M(WM_KEYDOWN, 38, 72, KF_EXTENDED), M(WM_KEYUP, 38, 72, KF_EXTENDED | UP)}},
        {"Esc", {M(WM_KEYDOWN, 27, 1), M(WM_CHAR, 27, 1), M(WM_KEYUP, 27, 1, UP)}},
        // Keypad 8 with NumLock: the digit's virtual key on the cursor-up scan code.
        {"Kp8", {M(WM_KEYDOWN, 104, 72), M(WM_CHAR, '8', 72), M(WM_KEYUP, 104, 72, UP)}},
        {"Kp/", {M(WM_KEYDOWN, 111, 53, KF_EXTENDED), M(WM_CHAR, '/', 53, KF_EXTENDED),
                 M(WM_KEYUP, 111, 53, KF_EXTENDED | UP)}},
        {"KpEnter", {M(WM_KEYDOWN, 13, 28, KF_EXTENDED), M(WM_CHAR, 13, 28, KF_EXTENDED),
                     M(WM_KEYUP, 13, 28, KF_EXTENDED | UP)}},
        {"Alt+1",
         {M(WM_SYSKEYDOWN, 18, 56, KF_ALTDOWN), M(WM_SYSKEYDOWN, '1', 2, KF_ALTDOWN), M(WM_SYSCHAR, '1', 2, KF_ALTDOWN),
          M(WM_SYSKEYUP, '1', 2, KF_ALTDOWN | UP), M(WM_KEYUP, 18, 56, UP)}},
        // Alt with keypad 1 gives no character of its own.
        {"Alt+Kp1",
         {M(WM_SYSKEYDOWN, 18, 56, KF_ALTDOWN), M(WM_SYSKEYDOWN, 97, 79, KF_ALTDOWN),
          M(WM_SYSKEYUP, 97, 79, KF_ALTDOWN | UP), M(WM_KEYUP, 18, 56, UP)}},
        // QWERTZ: Y sits where the US keyboard has Z, and Z where it has Y.
        {"Alt+Y",
         {M(WM_SYSKEYDOWN, 18, 56, KF_ALTDOWN), M(WM_SYSKEYDOWN, 'Y', 44, KF_ALTDOWN), M(WM_SYSCHAR, 'y', 44, KF_ALTDOWN),
          M(WM_SYSKEYUP, 'Y', 44, KF_ALTDOWN | UP), M(WM_KEYUP, 18, 56, UP)}},
        {"Alt+Z",
         {M(WM_SYSKEYDOWN, 18, 56, KF_ALTDOWN), M(WM_SYSKEYDOWN, 'Z', 21, KF_ALTDOWN), M(WM_SYSCHAR, 'z', 21, KF_ALTDOWN),
          M(WM_SYSKEYUP, 'Z', 21, KF_ALTDOWN | UP), M(WM_KEYUP, 18, 56, UP)}},
        {"Ctrl+V",
         {M(WM_KEYDOWN, 17, 29), M(WM_KEYDOWN, 'V', 47), M(WM_CHAR, 22, 47), M(WM_KEYUP, 'V', 47, UP),
          M(WM_KEYUP, 17, 29, UP)}},
        {"Ctrl+I",
         {M(WM_KEYDOWN, 17, 29), M(WM_KEYDOWN, 'I', 23), M(WM_CHAR, 9, 23), M(WM_KEYUP, 'I', 23, UP),
          M(WM_KEYUP, 17, 29, UP)}},
    };
    for (const StrokeCase& c : cases) {
        std::optional<std::vector<Message>> got = orv::ui::key_stroke(c.name);
        ASSERT_TRUE(got.has_value()) << c.name;
        EXPECT_EQ(*got, c.expected) << c.name;
    }
    EXPECT_FALSE(orv::ui::key_stroke("Hyper").has_value());
    EXPECT_FALSE(orv::ui::key_stroke("Alt+").has_value());
}

TEST(TypeChar, HoldsShiftOrAltGrAndSendsTheWindowsCode) {
    const std::vector<std::pair<char32_t, std::vector<Message>>> cases = {
        {U'ü', {M(WM_KEYDOWN, VK_OEM_1, 26), M(WM_CHAR, 0xFC, 26), M(WM_KEYUP, VK_OEM_1, 26, UP)}},
        {U'ß', {M(WM_KEYDOWN, VK_OEM_4, 12), M(WM_CHAR, 0xDF, 12), M(WM_KEYUP, VK_OEM_4, 12, UP)}},
        {U'ö', {M(WM_KEYDOWN, VK_OEM_3, 39), M(WM_CHAR, 0xF6, 39), M(WM_KEYUP, VK_OEM_3, 39, UP)}},
        {U'ä', {M(WM_KEYDOWN, VK_OEM_7, 40), M(WM_CHAR, 0xE4, 40), M(WM_KEYUP, VK_OEM_7, 40, UP)}},
        {U'Z',
         {M(WM_KEYDOWN, 16, 42), M(WM_KEYDOWN, 'Z', 21), M(WM_CHAR, 'Z', 21), M(WM_KEYUP, 'Z', 21, UP),
          M(WM_KEYUP, 16, 42, UP)}},
        // AltGr is Ctrl and right Alt; its character carries the Alt flag.
        {U'@',
         {M(WM_KEYDOWN, 17, 29), M(WM_KEYDOWN, 18, 56, KF_EXTENDED), M(WM_KEYDOWN, 'Q', 16),
          M(WM_CHAR, '@', 16, KF_ALTDOWN), M(WM_KEYUP, 'Q', 16, UP), M(WM_KEYUP, 18, 56, KF_EXTENDED | UP),
          M(WM_KEYUP, 17, 29, UP)}},
        {U'€',
         {M(WM_KEYDOWN, 17, 29), M(WM_KEYDOWN, 18, 56, KF_EXTENDED), M(WM_KEYDOWN, 'E', 18),
          M(WM_CHAR, 0x80, 18, KF_ALTDOWN), M(WM_KEYUP, 'E', 18, UP), M(WM_KEYUP, 18, 56, KF_EXTENDED | UP),
          M(WM_KEYUP, 17, 29, UP)}},
        // Not on the keyboard: a character message alone.
        {U'é', {M(WM_CHAR, 0xE9, 0)}},
    };
    for (const auto& [c, expected] : cases) EXPECT_EQ(orv::ui::type_char(c), expected) << static_cast<unsigned>(c);
}

}  // namespace
