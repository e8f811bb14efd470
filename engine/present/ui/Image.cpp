/*
 * Reads an image's fields on top of the shared graphic ones, reporting an unknown fill method or a
 * uvRect without exactly four numbers.
 */
#include "engine/present/ui/Image.hpp"

#include <algorithm>
#include <vector>

#include "engine/present/PresentFields.hpp"

namespace engine {

void Image::Configure(const FieldReader& fields) {
    ConfigureGraphic(fields);
    fields.Read("sprite", sprite);
    std::string method;
    if (fields.Read("fillMethod", method)) {
        // Names must match exactly, including case.
        if (method == "None")
            fillMethod = FillMethod::None;
        else if (method == "Horizontal")
            fillMethod = FillMethod::Horizontal;
        else if (method == "Vertical")
            fillMethod = FillMethod::Vertical;
        else
            fields.Fail("fillMethod", "expected None, Horizontal or Vertical");
    }
    // The clamp covers only values read from fields, where 1.5 becomes 1; code that writes
    // fillAmount directly must keep it from 0 to 1 itself.
    if (fields.Read("fillAmount", fillAmount)) fillAmount = std::clamp(fillAmount, 0.0f, 1.0f);
    fields.Read("fillFromEnd", fillFromEnd);
    std::vector<float> uv;
    if (fields.Read("uvRect", uv)) {
        if (uv.size() != 4) fields.Fail("uvRect", "expected [x, y, width, height]");
        uvRect = {uv[0], uv[1], uv[2], uv[3]};
    }
}

}  // namespace engine
