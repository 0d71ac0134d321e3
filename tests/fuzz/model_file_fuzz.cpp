// A model file (*.um) as any program or user may leave it in models/: read line by line up to its end, an empty
// line or the line bound, and each kept keyx value split into its fields.
#include "app/device_models/model_file.h"
#include "tests/fuzz/fuzz_support.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quillet;
    QByteArray bytes = fuzz::bytes_of(data, size);
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    models::ModelFile model;
    models::read_model_lines(device, model);
    fuzz::broken(model.keys.size() <= models::kShownKeys, "at most the shown keys are kept");
    fuzz::broken(model.key_count >= model.keys.size(), "every kept key was counted");
    fuzz::broken(model.key_count <= models::kModelFileMaxLines, "reading stops at the line bound");
    for (const QString& key : model.keys) {
        const models::ModelKey parsed = models::parse_model_key(key);
        fuzz::broken(parsed == models::parse_model_key(key), "a key value reads the same each time");
    }
    fuzz::broken(!model.display_text().isNull() || !model.has_name(), "a named model shows its name");
    return 0;
}
