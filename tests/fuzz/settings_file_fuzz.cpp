// config/tavo.ini as another program or an editor may leave it: read, written back, and read again to the same
// values, so a start never changes a setting it only read.
#include "app/store/settings_file.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quillet;
    const QString path = fuzz::write_input(QStringLiteral("tavo.ini"), fuzz::bytes_of(data, size));
    store::SettingsValues first;
    fuzz::broken(store::read_settings(path, first), "an existing file is read");
    fuzz::broken(store::write_settings(path, first), "the values read are written back");
    store::SettingsValues again;
    fuzz::broken(store::read_settings(path, again), "the written file is read");
    fuzz::broken(again.language == first.language && again.model == first.model && again.hint == first.hint,
                 "what was written reads back as it was");
    return 0;
}
