#include "engine/prefs/Prefs.hpp"

#include "engine/core/Log.hpp"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Why `path` cannot be read and written by this process, if it cannot; empty when it can.
std::string accessProblem(const fs::path& path, int mode) {
    if (::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0) return {};
    return std::generic_category().message(errno);
}

}  // namespace

Prefs::Prefs(fs::path file, std::unique_ptr<SaveLock> lock, std::unique_ptr<PrefsFile> storage, PrefsFile::Values values)
    : path_(std::move(file)),
      lock_(std::move(lock)),
      storage_(std::move(storage)),
      persistent_(storage_ != nullptr),
      values_(std::move(values)) {}

std::unique_ptr<Prefs> Prefs::open(const fs::path& file, PrefsOpenMode mode) {
    // A save that cannot be written would let the game play on and lose the whole session at the first
    // commit (SQLite quietly opens such a file for reading only): refuse it before anything starts.
    std::error_code ec;
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    fs::create_directories(folder, ec);
    if (ec) throw PrefsError(file, "cannot create its folder " + folder.string() + " (" + ec.message() + ")");
    if (std::string why = accessProblem(folder, W_OK | X_OK); !why.empty())
        throw PrefsError(file, "its folder " + folder.string() + " cannot be written (" + why + ")");
    auto lock = std::make_unique<SaveLock>(file);

    if (fs::symlink_status(file, ec).type() == fs::file_type::not_found)
        return std::unique_ptr<Prefs>(new Prefs(file, std::move(lock), PrefsFile::create(file, {}), {}));
    if (fs::is_regular_file(file, ec)) {
        if (std::string why = accessProblem(file, R_OK); !why.empty())
            throw PrefsError(file, "cannot be read (" + why + "); it was left as it is");
        if (std::string why = accessProblem(file, W_OK); !why.empty())
            throw PrefsError(file, "is read-only (" + why + "); the game could not save its progress");
    }

    PrefsFile::Checked checked = PrefsFile::check(file);
    if (checked.problem.empty())
        return std::unique_ptr<Prefs>(new Prefs(file, std::move(lock), PrefsFile::open(file), std::move(checked.values)));
    if (mode == PrefsOpenMode::Strict) throw PrefsError(file, checked.problem, true);

    fs::path aside = PrefsFile::moveAside(file);
    log::warning(file.string() + ": " + checked.problem + "; moved it to " + aside.string() +
                 " and started with empty preferences");
    std::unique_ptr<Prefs> prefs(new Prefs(file, std::move(lock), PrefsFile::create(file, {}), {}));
    prefs->movedAsideTo_ = std::move(aside);
    return prefs;
}

std::unique_ptr<Prefs> Prefs::inMemory() { return std::unique_ptr<Prefs>(new Prefs({}, nullptr, nullptr, {})); }

Prefs::~Prefs() {
    try {
        commit();
        if (!pending_.empty())
            log::error(path_.string() + ": " + std::to_string(pending_.size()) + " preference changes could not be saved and are lost");
    } catch (...) {
        // Only allocation can fail here; a destructor must not throw.
    }
}

bool Prefs::has(std::string_view key) const { return values_.find(key) != values_.end(); }

std::int32_t Prefs::get(std::string_view key, std::int32_t fallback) const {
    auto found = values_.find(key);
    return found != values_.end() ? found->second : fallback;
}

void Prefs::set(std::string_view key, std::int32_t value) {
    auto found = values_.find(key);
    if (found == values_.end()) {
        found = values_.emplace(std::string(key), value).first;
        pending_.insert_or_assign(found->first, value);
    } else if (found->second != value) {
        // An unchanged value is already in the file or already pending: the game saves keys it did not
        // change all the time, and those should not cost a write.
        found->second = value;
        pending_.insert_or_assign(found->first, value);
    }
    if (writeObserver_) writeObserver_(found->first, value);
}

void Prefs::remove(std::string_view key) {
    auto found = values_.find(key);
    if (found == values_.end()) return;
    pending_.insert_or_assign(found->first, std::nullopt);
    values_.erase(found);
}

void Prefs::commit() {
    if (pending_.empty()) return;
    if (!persistent_) {
        pending_.clear();
        return;
    }
    std::optional<std::string> error;
    try {
        error = save();
    } catch (const PrefsError& e) {
        error = e.reason();
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (error) {
        // Logged once per run of failures: commit() runs every frame and one line says it all.
        if (!failing_)
            log::error(path_.string() + ": cannot save preferences (" + *error +
                       "); the changes are kept and saving is retried every frame");
        failing_ = true;
        return;
    }
    pending_.clear();
    if (failing_) log::info(path_.string() + ": preferences are saved again");
    failing_ = false;
}

std::optional<std::string> Prefs::save() {
    if (storage_ && !storage_->replaced()) return storage_->write(pending_);

    // The file went away under us (the player cleared the folder, a cleaner ran). Writing on would reach
    // an unlinked file, so write a new one from memory, which holds every key, pending ones included.
    // Whatever else now sits at the path is someone's file and is left alone.
    std::error_code ec;
    if (fs::symlink_status(path_, ec).type() != fs::file_type::not_found)
        return "the file was replaced by another one, which is left untouched";
    storage_.reset();
    storage_ = PrefsFile::create(path_, values_);
    log::warning(path_.string() + ": the file disappeared while the game ran; wrote it again from memory");
    return std::nullopt;
}

bool Prefs::dirty() const { return !pending_.empty(); }

std::vector<std::pair<std::string, std::int32_t>> Prefs::all() const { return {values_.begin(), values_.end()}; }

void Prefs::setWriteObserver(std::function<void(const std::string&, std::int32_t)> observer) {
    writeObserver_ = std::move(observer);
}

}  // namespace engine
