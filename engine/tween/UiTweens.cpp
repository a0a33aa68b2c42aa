// Tweens of UI properties: anchored positions, canvas-group alpha and graphic colours.
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {
// The cast is unchecked. The factories at the end of the file keep it valid by pairing each
// property with a pointer of its own component type.
RectTransform* rt(Component* c) { return static_cast<RectTransform*>(c); }
Graphic* graphic(Component* c) { return static_cast<Graphic*>(c); }

const TweenProperty kAnchoredPosition{TweenKind::AnchoredPosition,
                                      [](Component* c, float out[4]) {
                                          Vector2 p = rt(c)->anchoredPosition();
                                          out[0] = p.x, out[1] = p.y, out[2] = out[3] = 0;
                                      },
                                      [](Component* c, const float in[4], uint8_t lanes) {
                                          // Starts from the current position so that an axis
                                          // outside the mask keeps what it holds now: mask 1 with
                                          // {50, 9} turns (10, 20) into (50, 20).
                                          Vector2 p = rt(c)->anchoredPosition();
                                          if (lanes & 1) p.x = in[0];
                                          if (lanes & 2) p.y = in[1];
                                          rt(c)->SetAnchoredPosition(p);
                                      }};
const TweenProperty kGroupAlpha{
    TweenKind::Alpha,
    [](Component* c, float out[4]) { out[0] = static_cast<CanvasGroup*>(c)->alpha, out[1] = out[2] = out[3] = 0; },
    [](Component* c, const float in[4], uint8_t lanes) {
        if (lanes & 1) static_cast<CanvasGroup*>(c)->alpha = in[0];
    }};
// Fades and whole-colour tweens of a graphic both use this property, so they share the kind Color;
// a canvas group's fade is of kind Alpha.
const TweenProperty kGraphicColor{TweenKind::Color,
                                  [](Component* c, float out[4]) {
                                      const Engine::Color& k = graphic(c)->color;
                                      out[0] = k.r, out[1] = k.g, out[2] = k.b, out[3] = k.a;
                                  },
                                  [](Component* c, const float in[4], uint8_t lanes) {
                                      // Writes through a reference, so a fade with mask 8 leaves
                                      // red, green and blue as other code last set them.
                                      Engine::Color& k = graphic(c)->color;
                                      if (lanes & 1) k.r = in[0];
                                      if (lanes & 2) k.g = in[1];
                                      if (lanes & 4) k.b = in[2];
                                      if (lanes & 8) k.a = in[3];
                                  }};
}  // namespace

Tween Tween::AnchorMove(RectTransform* t, Vector2 v, float d) {
    return Of(t, kAnchoredPosition, 3, {v.x, v.y, 0, 0}, d);
}
Tween Tween::Fade(CanvasGroup* g, float a, float d) { return Of(g, kGroupAlpha, 1, {a, 0, 0, 0}, d); }
// The array is indexed by lane: mask 8 is bit 3, so the end alpha has to sit in the fourth slot.
Tween Tween::Fade(Graphic* g, float a, float d) { return Of(g, kGraphicColor, 8, {0, 0, 0, a}, d); }
Tween Tween::Color(Graphic* g, Engine::Color k, float d) { return Of(g, kGraphicColor, 15, {k.r, k.g, k.b, k.a}, d); }

}  // namespace Engine
