// Editor pieces shared by the property editors (engine-internal).
#pragma once

namespace Orv
{
// The head row of a labelled editor: the label, the help marker when aTooltip is non-empty, then the value column,
// both with separators.
void PropertyLabelRow(const char* aLabel, const char* aTooltip);
} // namespace Orv
