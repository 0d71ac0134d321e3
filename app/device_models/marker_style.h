#pragma once
// Style sheets of the button markers: one base look per state, followed by a shape that depends on the button.

#include <QString>

#include <cstdint>

namespace quillet::models {

// No action bound (also the look of a freshly built marker).
QString unbound_marker_style();
// An action is bound to the button in the shown profile.
QString bound_marker_style();
// The action panel of this marker is open.
QString selected_marker_style();

// Rounded top for the wheel going forward, rounded bottom for backward, the base corners for the middle button,
// a circle for every other button.
QString marker_shape_suffix(uint32_t code);

} // namespace quillet::models
