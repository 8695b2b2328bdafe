/*
** Figuras.cpp: the button pictures, one pattern each: '#' black, 'o' white, 'v' green, any
** other character the button's face.
*/
#include "Figuras.h"

#include <array>
#include <cstdint>

namespace {

constexpr int kLado = 16;
using Padrao = std::array<const char*, kLado>;

const Padrao kLupa = {
    "................", "....#####.......", "...#ooooo#......", "..#oo...oo#.....",
    "..#o.....o#.....", "..#o.....o#.....", "..#o.....o#.....", "..#oo...oo#.....",
    "...#ooooo#......", "....#####.#.....", "..........###...", "...........###..",
    "............###.", ".............##.", "................", "................",
};
const Padrao kCaixaMarcada = {
    "................", "................", "..############..", "..#oooooooooo#..",
    "..#oooooooovo#..", "..#ooooooovvo#..", "..#ovooooovvo#..", "..#ovvooovvoo#..",
    "..#oovvovvooo#..", "..#ooovvvoooo#..", "..#oooovooooo#..", "..#oooooooooo#..",
    "..#oooooooooo#..", "..############..", "................", "................",
};
const Padrao kCaixaVazia = {
    "................", "................", "..############..", "..#oooooooooo#..",
    "..#oooooooooo#..", "..#oooooooooo#..", "..#oooooooooo#..", "..#oooooooooo#..",
    "..#oooooooooo#..", "..#oooooooooo#..", "..#oooooooooo#..", "..#oooooooooo#..",
    "..#oooooooooo#..", "..############..", "................", "................",
};
// Half ticked, half empty: the marks turned over.
const Padrao kCaixaInvertida = {
    "................", "................", "..############..", "..#oooooo#ooo#..",
    "..#oooooo#ooo#..", "..#ovooov#ooo#..", "..#ovvovv#ooo#..", "..#oovvvo#ooo#..",
    "..#ooovoo#ooo#..", "..#oooooo#ooo#..", "..#oooooo#ooo#..", "..#oooooo#ooo#..",
    "..#oooooo#ooo#..", "..############..", "................", "................",
};

void Poe32(TBytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A bitmap file of 24 bits a pixel, rows bottom up (each of 16 pixels is 48 bytes: no padding).
TBytes Bitmap(const Padrao& padrao, int fundo) {
    constexpr std::size_t kCabecalho = 14 + 40, kLinha = kLado * 3;
    TBytes b(kCabecalho + kLinha * kLado, 0);
    b[0] = 'B';
    b[1] = 'M';
    Poe32(b, 2, static_cast<std::uint32_t>(b.size()));
    Poe32(b, 10, kCabecalho);
    Poe32(b, 14, 40);
    Poe32(b, 18, kLado);
    Poe32(b, 22, kLado);
    b[26] = 1;   // planes
    b[28] = 24;  // bits a pixel
    for (int y = 0; y < kLado; ++y) {
        for (int x = 0; x < kLado; ++x) {
            const char c = padrao[kLado - 1 - y][x];
            const int rgb = c == '#' ? 0x000000 : c == 'o' ? 0xFFFFFF : c == 'v' ? 0x008000 : fundo;
            const std::size_t at = kCabecalho + y * kLinha + x * 3;
            b[at] = static_cast<std::uint8_t>(rgb);            // blue
            b[at + 1] = static_cast<std::uint8_t>(rgb >> 8);   // green
            b[at + 2] = static_cast<std::uint8_t>(rgb >> 16);  // red
        }
    }
    return b;
}

}  // namespace

void PoeFigura(TSpeedButton* Botao, TFigura Figura) {
    const Padrao& padrao = Figura == fgLupa             ? kLupa
                           : Figura == fgMarcarTodos    ? kCaixaMarcada
                           : Figura == fgDesmarcarTodos ? kCaixaVazia
                                                        : kCaixaInvertida;
    // ColorToRGB gives 0xBBGGRR; the pattern's colours are 0xRRGGBB.
    const int face = ColorToRGB(Botao->Color());
    const int fundo = ((face & 0xFF) << 16) | (face & 0xFF00) | ((face >> 16) & 0xFF);
    Botao->Glyph()->LoadFromBytes(Bitmap(padrao, fundo));
}
