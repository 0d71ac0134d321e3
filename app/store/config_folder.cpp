#include "app/store/config_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace quillet::store {
namespace {

const char* const kShippedFiles[] = {"db.sqlite", "tavo.ini"};

bool is_absolute(const QString& path, DesktopKind desktop) {
    if (desktop == DesktopKind::freedesktop) {
        return path.startsWith(QLatin1Char('/'));
    }
    // A drive ("C:/...") or a share ("//server/...").
    return (path.size() >= 3 && path.at(0).isLetter() && path.at(1) == QLatin1Char(':') &&
            path.at(2) == QLatin1Char('/')) ||
           path.startsWith(QLatin1String("//"));
}

// The user's data folder for this desktop, forward slashes; empty when the environment names none.
QString user_data_folder(const FolderFacts& facts, DesktopKind desktop) {
    const auto usable = [desktop](QString path) {
        // Windows names folders with either separator; the check runs the same on every host.
        if (desktop == DesktopKind::windows) {
            path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        }
        if (!is_absolute(path, desktop)) {
            return QString();
        }
        // cleanPath would fold a share's leading "//" on a Unix host.
        const bool share = desktop == DesktopKind::windows && path.startsWith(QLatin1String("//"));
        return share ? QLatin1Char('/') + QDir::cleanPath(path.mid(1)) : QDir::cleanPath(path);
    };
    if (desktop == DesktopKind::windows) {
        return usable(facts.local_app_data);
    }
    const QString xdg = usable(facts.xdg_data_home);
    if (!xdg.isEmpty()) {
        return xdg;
    }
    const QString home = usable(facts.home);
    return home.isEmpty() ? QString() : home + QStringLiteral("/.local/share");
}

bool can_make_file_in(const QString& folder) {
    QTemporaryFile probe(folder + QStringLiteral("/.quillet-write-probe-XXXXXX"));
    return probe.open();
}

// Copies through a side file renamed at the end, so a start that dies half-way leaves no partial database to be
// taken for the user's own at the next start.
bool copy_shipped_file(const QString& source, const QString& target) {
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(source, part)) {
        return false;
    }
    // The copy carries the shipped file's mode, read-only for the user when the package installed it so.
    QFile::setPermissions(part, QFile::permissions(part) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!QFile::rename(part, target)) {
        QFile::remove(part);
        return false;
    }
    return true;
}

} // namespace

ProgramFolders choose_folders(const FolderFacts& facts, DesktopKind desktop) {
    const ProgramFolders own{facts.program_folder, facts.program_folder + QStringLiteral("/config"), false};
    if (facts.program_folder_writable) {
        return own;
    }
    const QString data = user_data_folder(facts, desktop);
    if (data.isEmpty()) {
        return own;
    }
    return {facts.program_folder, data + QStringLiteral("/quillet"), true};
}

FolderFacts read_folder_facts(const QString& program_folder) {
    FolderFacts facts;
    facts.program_folder = program_folder;
    facts.program_folder_writable = can_make_file_in(program_folder);
    facts.xdg_data_home = qEnvironmentVariable("XDG_DATA_HOME");
    facts.home = qEnvironmentVariable("HOME");
    facts.local_app_data = qEnvironmentVariable("LOCALAPPDATA");
    return facts;
}

bool make_config_folder(const ProgramFolders& folders) {
    if (!folders.per_user || QFileInfo(folders.config).isDir()) {
        return true;
    }
    if (!QDir().mkpath(folders.config)) {
        return false;
    }
    // What a user binds and pastes is theirs alone.
    QFile::setPermissions(folders.config, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

bool prepare_config_folder(const ProgramFolders& folders) {
    if (!folders.per_user) {
        return true;
    }
    if (!make_config_folder(folders)) {
        return false;
    }
    for (const char* name : kShippedFiles) {
        const QString target = folders.config + QLatin1Char('/') + QLatin1String(name);
        const QString shipped = folders.program + QStringLiteral("/config/") + QLatin1String(name);
        if (QFileInfo::exists(target) || !QFileInfo::exists(shipped)) {
            continue;
        }
        if (!copy_shipped_file(shipped, target)) {
            return false;
        }
    }
    return true;
}

} // namespace quillet::store
