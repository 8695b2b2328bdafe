/*
** Figuras: the pictures of the small picture buttons (a magnifier on the search buttons, the
** mark buttons' boxes, the exit button's open door), drawn from small patterns into the button's glyph, so that the
** button draws them as any glyph is drawn.
*/
#ifndef TAVRO_FRAMEWORK_FIGURAS_H
#define TAVRO_FRAMEWORK_FIGURAS_H

#include "vcl/Buttons.h"

enum TFigura { fgLupa, fgMarcarTodos, fgDesmarcarTodos, fgInverterMarcas, fgSair };

// Gives the button the 16 x 16 picture as its glyph.
void PoeFigura(TSpeedButton* Botao, TFigura Figura);

#endif  // TAVRO_FRAMEWORK_FIGURAS_H
