/*
** Figuras.cpp: the button pictures as patterns of characters: '#' black, 'o' white, 'v' green, any
** other character the button's face.
*/
#include "Figuras.h"

#include <array>
#include <cstdint>
#include <string>

namespace {

constexpr int kLado = 16;
// Plain characters, no text objects: the patterns cost nothing to make as the library starts.
using Padrao = std::array<std::array<char, kLado>, kLado>;

// The pattern of sixteen lines of sixteen characters, checked as the library is compiled.
consteval Padrao Desenho(const char* const (&linhas)[kLado]) {
    Padrao p{};
    for (int y = 0; y < kLado; ++y) {
        if (std::char_traits<char>::length(linhas[y]) != kLado) throw "a pattern line is not 16 characters";
        for (int x = 0; x < kLado; ++x) p[y][x] = linhas[y][x];
    }
    return p;
}

constexpr Padrao kLupa = Desenho({
    "................",
    "....#####.......",
    "...#ooooo#......",
    "..#oo...oo#.....",
    "..#o.....o#.....",
    "..#o.....o#.....",
    "..#o.....o#.....",
    "..#oo...oo#.....",
    "...#ooooo#......",
    "....#####.#.....",
    "..........###...",
    "...........###..",
    "............###.",
    ".............##.",
    "................",
    "................",
});

// An open door with an arrow leaving through it.
constexpr Padrao kSair = Desenho({
    "................",
    "..#########.....",
    "..#ooo#...#.....",
    "..#oooo#..#.....",
    "..#oooo#..#.....",
    "..#oooo#..#..v..",
    "..#oooo#..#..vv.",
    "..#o#oo#.vvvvvvv",
    "..#oooo#..#..vv.",
    "..#oooo#..#..v..",
    "..#oooo#..#.....",
    "..#oooo#..#.....",
    "..#oooo#..#.....",
    "...#ooo####.....",
    "....###.........",
    "................",
});

// The mark box: white inside a black frame from (2,2) to (13,13), split by a black line at
// column `divisao` when it is inside.
constexpr Padrao Caixa(int divisao) {
    Padrao p{};
    for (int y = 0; y < kLado; ++y) {
        p[y].fill('.');
        for (int x = 2; x <= 13 && y >= 2 && y <= 13; ++x)
            p[y][x] = y == 2 || y == 13 || x == 2 || x == 13 || x == divisao ? '#' : 'o';
    }
    return p;
}

// A green tick, two pixels thick, its lowest point at (x, 10).
constexpr Padrao Marcada(Padrao p, int x, int alto) {
    for (int i = 0; i < 3; ++i) p[9 - i][x - 1 - i] = p[10 - i][x - 1 - i] = 'v';  // the short stroke
    for (int i = 0; i < alto; ++i) p[9 - i][x + 1 + i] = p[10 - i][x + 1 + i] = 'v';
    p[10][x] = 'v';
    return p;
}

// Ticked, empty, and half ticked, half empty for the marks turned over.
constexpr Padrao kMarcarTodos = Marcada(Caixa(0), 6, 5);
constexpr Padrao kDesmarcarTodos = Caixa(0);
constexpr Padrao kInverterMarcas = Marcada(Caixa(9), 6, 2);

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
    std::uint8_t* at = b.data() + kCabecalho;
    for (int y = 0; y < kLado; ++y) {
        for (const char c : padrao[kLado - 1 - y]) {
            const int rgb = c == '#' ? 0x000000 : c == 'o' ? 0xFFFFFF : c == 'v' ? 0x008000 : fundo;
            at[0] = static_cast<std::uint8_t>(rgb);        // blue
            at[1] = static_cast<std::uint8_t>(rgb >> 8);   // green
            at[2] = static_cast<std::uint8_t>(rgb >> 16);  // red
            at += 3;
        }
    }
    static_assert(kLinha == kLado * 3, "rows without padding");
    return b;
}

}  // namespace

void PoeFigura(TSpeedButton* Botao, TFigura Figura) {
    const Padrao& padrao = Figura == fgSair             ? kSair
                           : Figura == fgLupa           ? kLupa
                           : Figura == fgMarcarTodos    ? kMarcarTodos
                           : Figura == fgDesmarcarTodos ? kDesmarcarTodos
                                                        : kInverterMarcas;
    // ColorToRGB gives 0xBBGGRR; the pattern's colours are 0xRRGGBB.
    const int face = ColorToRGB(Botao->Color());
    const int fundo = ((face & 0xFF) << 16) | (face & 0xFF00) | ((face >> 16) & 0xFF);
    Botao->Glyph()->LoadFromBytes(Bitmap(padrao, fundo));
}
