#pragma once
// Key codes. The game compares these as numbers; the pinned values must not change.

namespace engine {

enum class KeyCode : int {
    None = 0,
    Escape = 6,  // pinned
    Back = 6,    // pinned, same code as Escape
    Backspace = 7,
    Tab = 8,
    Return = 10,
    Shift = 12,
    LeftShift = 12,
    RightShift = 13,
    Ctrl = 14,
    LeftCtrl = 14,
    RightCtrl = 15,
    Alt = 16,
    LeftAlt = 16,
    RightAlt = 17,
    LeftArrow = 26,
    RightArrow = 27,
    UpArrow = 28,
    DownArrow = 29,
    F1 = 47,  // pinned
    F2 = 48,  // pinned
    F3 = 49,
    F4 = 50,
    F5 = 51,  // pinned
    F6 = 52,
    F7 = 53,
    F8 = 54,
    F9 = 55,  // pinned
    F10 = 56,
    F11 = 57,
    F12 = 58,
    Space = 59,
    Minus = 73,
    Digit0 = 76,
    Digit1 = 77,
    Digit2 = 78,  // pinned
    Digit3 = 79,  // pinned
    Digit4 = 80,  // pinned
    Digit5 = 81,
    Digit6 = 82,
    Digit7 = 83,
    Digit8 = 84,
    Digit9 = 85,
    Equal = 89,
    Grave = 123,
    A = 124,  // pinned
    B = 125,
    C = 126,
    D = 127,
    E = 128,
    F = 129,
    G = 130,
    H = 131,
    I = 132,
    J = 133,
    K = 134,  // pinned
    L = 135,  // pinned
    M = 136,
    N = 137,
    O = 138,
    P = 139,
    Q = 140,
    R = 141,  // pinned
    S = 142,
    T = 143,
    U = 144,
    V = 145,
    W = 146,
    X = 147,
    Y = 148,
    Z = 149,
    Tilde = 153,
    Enter = 164,
};

}  // namespace engine
