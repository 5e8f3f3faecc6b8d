#include "ui/drawing/cfontdesc.h"

namespace Ui {

namespace {
// Its first reference is never forgotten, so the object lives as long as the module.
CFontDesc systemFont("sans-serif", 12, kNormalFace);
}  // namespace

const CFontRef kSystemFont = &systemFont;

}  // namespace Ui
