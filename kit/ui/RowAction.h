#pragma once

namespace kit {

// What a list's context-menu item does to rows: it gives the item its keys, and greys it without
// a current row.
enum class RowAction {
    Add,    // Insert
    Edit,   // Enter, F2 and the double click; greyed without a row
    Remove, // Delete; greyed without a row
    Other,  // no key
};

} // namespace kit
