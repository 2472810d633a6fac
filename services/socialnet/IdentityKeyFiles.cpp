/*
 * Loads an identity key pair from a folder, or makes one, with the private key as the only source
 * of truth. loadOrMakeIdentityKeys first reads or creates the private file, then derives the
 * public PEM from it through OpenSSL, and last compares that text with the public file and
 * rewrites it on a difference. The file helpers put their reason in a string that must not be
 * null, and the loader passes it on to its own caller.
 */
#include "services/socialnet/IdentityKeyFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

namespace zc::social {
namespace {

// Inclusive bound on what is read into memory: 65536 bytes pass, 65537 are refused.
constexpr std::uintmax_t kMaxPemBytes = 64 * 1024;

std::optional<std::string> readSmallFile(const std::filesystem::path& file, std::string* why) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        *why = file.string() + ": " + ec.message();
        return std::nullopt;
    }
    if (size == 0 || size > kMaxPemBytes) {
        *why = file.string() + ": not the size of a PEM key";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A failed open leaves the stream in its failed state, so this also catches a file that can be
    // sized but not opened.
    if (!in) {
        *why = file.string() + ": cannot be read";
        return std::nullopt;
    }
    return text.str();
}

// Written to a temporary name and renamed, so a crash never leaves half a key; the private key's
// file is created with its final mode rather than narrowed after the key is in it.
bool writeFileAtomically(const std::filesystem::path& file, const std::string& text, mode_t mode,
                         std::string* why) {
    // The temporary name sits beside the target, so the rename stays in one directory. A leftover
    // from an interrupted run is unlinked first, because O_EXCL refuses a name that exists.
    const std::filesystem::path temporary = file.string() + ".tmp";
    ::unlink(temporary.c_str());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
        *why = temporary.string() + ": " + std::strerror(errno);
        return false;
    }
    ::fchmod(fd, mode);  // the umask may have narrowed a public file; never widens the private one
    std::size_t written = 0;
    // One write may take less than it was given: if 120 of 200 bytes go out, the next round offers
    // the remaining 80.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0) break;
        written += std::size_t(n);
    }
    // The fsync comes before the rename, so the final name is not given to data the system has yet
    // to store.
    const bool ok = written == text.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::rename(temporary.c_str(), file.c_str()) != 0) {
        *why = file.string() + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

// The public key's PEM derived from the private key's; nothing when the text holds no key.
std::optional<std::string> publicPemOf(const std::string& privatePem) {
    // This BIO reads the caller's string in place, so privatePem must outlive it.
    std::unique_ptr<BIO, decltype(&BIO_free)> in(BIO_new_mem_buf(privatePem.data(), int(privatePem.size())),
                                                 BIO_free);
    if (!in) return std::nullopt;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        PEM_read_bio_PrivateKey(in.get(), nullptr, nullptr, nullptr), EVP_PKEY_free);
    if (!key) return std::nullopt;
    std::unique_ptr<BIO, decltype(&BIO_free)> out(BIO_new(BIO_s_mem()), BIO_free);
    if (!out || PEM_write_bio_PUBKEY(out.get(), key.get()) != 1) return std::nullopt;
    char* data = nullptr;
    // The pointer leads into the BIO's own buffer, which has no terminator, so the text is copied
    // by length before the BIO is freed.
    const long length = BIO_get_mem_data(out.get(), &data);
    if (length <= 0) return std::nullopt;
    return std::string(data, std::size_t(length));
}

}  // namespace

std::optional<identity::KeyPair> loadOrMakeIdentityKeys(const std::filesystem::path& folder,
                                                        std::string* error) {
    std::string why;
    const auto fail = [&](std::string reason) -> std::optional<identity::KeyPair> {
        if (error) *error = std::move(reason);
        return std::nullopt;
    };
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return fail("cannot create " + folder.string() + ": " + ec.message());
    const auto privateFile = folder / kIdentityPrivateKeyFile;
    const auto publicFile = folder / kIdentityPublicKeyFile;

    identity::KeyPair pair;
    if (std::filesystem::exists(privateFile, ec)) {
        auto text = readSmallFile(privateFile, &why);
        // A private file that exists but cannot be read ends the call; making a new key here would
        // replace the one that published public keys belong to.
        if (!text) return fail(why);
        pair.privatePem = std::move(*text);
    } else {
        auto made = identity::makeKeyPair();
        if (!made) return fail("cannot make an identity key pair");
        // Saved before it is used, so a pair that the next start could not load is not handed out.
        if (!writeFileAtomically(privateFile, made->privatePem, 0600, &why)) return fail(why);
        pair.privatePem = std::move(made->privatePem);
    }
    auto publicPem = publicPemOf(pair.privatePem);
    if (!publicPem || !identity::isIdentityPublicKey(*publicPem))
        return fail(privateFile.string() + ": holds no P-256 private key");
    pair.publicPem = std::move(*publicPem);

    const auto existing =
        std::filesystem::exists(publicFile, ec) ? readSmallFile(publicFile, &why) : std::nullopt;
    // A public file that is unreadable, empty or too large counts as missing, since it can be
    // rebuilt; a matching one is left untouched.
    if (!existing || *existing != pair.publicPem) {
        if (!writeFileAtomically(publicFile, pair.publicPem, 0644, &why)) return fail(why);
    }
    return pair;
}

}  // namespace zc::social
