/*
 * Holds one shared list, made on the first call.
 */
#include "engine/render/ui_frame.h"

namespace eng {

UiDrawList& frameUiDrawList() {
    static UiDrawList list;
    return list;
}

}  // namespace eng
