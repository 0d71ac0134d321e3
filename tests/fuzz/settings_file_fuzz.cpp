// config/tavo.ini as another program or an editor may leave it (any bytes, any encoding with a byte-order mark):
// read, written back, and from then on read as written, so what the program wrote itself never changes at a
// later start. The first read may well change a file the program did not write (a UTF-16 file is written back in
// UTF-8, say).
#include "app/store/settings_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using quillet::store::SettingsValues;

bool same(const SettingsValues& a, const SettingsValues& b) {
    return a.language == b.language && a.model == b.model && a.hint == b.hint;
}

// Writes the values and reads them back.
SettingsValues round_trip(const QString& path, const SettingsValues& values) {
    quillet::fuzz::broken(quillet::store::write_settings(path, values), "the values are written");
    SettingsValues again;
    quillet::fuzz::broken(quillet::store::read_settings(path, again), "the written file is read");
    return again;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quillet;
    const QString path = fuzz::write_input(QStringLiteral("tavo.ini"), fuzz::bytes_of(data, size));
    SettingsValues first;
    fuzz::broken(store::read_settings(path, first), "an existing file is read");
    const SettingsValues written = round_trip(path, first);
    fuzz::broken(same(round_trip(path, written), written), "what the program wrote reads back as it was");
    return 0;
}
