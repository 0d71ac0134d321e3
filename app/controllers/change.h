#pragma once
// What an edit the user asked for came to, as a controller answers the window: the outcome to tell, and the entry
// the list shows afterwards.

namespace quillet::controllers {

enum class Outcome {
    done,       // written to the database
    failed,     // a write did not reach the database: the window says so and shows what is stored
    name_taken, // refused, nothing written: another entry has that name
    nothing,    // nothing to do (no such row, nothing selected)
};

struct Change {
    Outcome outcome = Outcome::nothing;
    // The id the rebuilt list selects; -1 for its default entry.
    int select_id = -1;
};

} // namespace quillet::controllers
