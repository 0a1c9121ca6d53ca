#include "resources/upak.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <ostream>
#include <stdexcept>

#include "common/aes_helper.h"
#include "common/atomic_file.h"
#include "common/safe_path.h"
#include "engine/core/log.h"
#include "resources/pak_io.h"

namespace vantor {

namespace {

constexpr std::size_t kPiece = 1 << 20;  // a multiple of the AES block

std::string EncipherName(std::string_view key, std::string_view name) {
    try {
        return AesHelper::Encrypt(name, key);
    } catch (const std::invalid_argument& e) {
        throw PakError(std::string("cannot write the pack: ") + e.what());
    }
}

}  // namespace

void WritePakRecord(std::ostream& out, std::string_view key, std::string_view filename, std::uint32_t version,
                    std::uint8_t isEncrypt, const std::filesystem::path& source) {
    auto codedName = EncipherName(key, filename);
    std::ifstream in(source, std::ios::binary);
    std::error_code ec;
    auto size = std::filesystem::file_size(source, ec);
    if (!in || ec) throw PakError(source.string() + ": cannot read the file to pack");
    const bool encipher = isEncrypt != 0;
    auto stored = static_cast<std::int64_t>(encipher ? (size + 15) / 16 * 16 : size);

    WriteI32(out, 0);
    WriteU32(out, version);
    WriteU8(out, isEncrypt);
    WriteCountedString(out, codedName);
    WriteI64(out, stored);

    std::vector<std::uint8_t> buffer(kPiece);
    std::uint64_t total = 0;
    while (true) {
        in.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()));
        auto got = static_cast<std::size_t>(in.gcount());
        if (got == 0) break;
        total += got;
        if (total > size) break;
        std::span<std::uint8_t> piece(buffer.data(), got);
        if (encipher) {
            auto filled = (got + 15) / 16 * 16;
            std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(got),
                      buffer.begin() + static_cast<std::ptrdiff_t>(filled), 0);
            piece = std::span<std::uint8_t>(buffer.data(), filled);
            AesHelper::EncryptBlocks(piece, key);
        }
        out.write(reinterpret_cast<const char*>(piece.data()), static_cast<std::streamsize>(piece.size()));
        if (got < buffer.size()) break;
    }
    // The length went out before the data: a file that changed size meanwhile would leave a broken record.
    if (in.bad() || total != size) throw PakError(source.string() + ": the file changed while it was packed");
    if (!out) throw PakError(source.string() + ": cannot write its record");
}

UPak UPak::CreateFromFile(const std::filesystem::path& path) {
    UPak pak;
    pak.m_FileName = path.string();
    pak.InitPak();
    return pak;
}

void UPak::InitPak() {
    m_Entries.clear();
    PakReader in(m_FileName);
    // The header text is not compared: packs are told apart by their extension.
    in.Seek(static_cast<std::int64_t>(m_Header.size()));
    m_EncryptKey = in.ReadCountedString();
    while (in.Position() < in.Size()) {
        UPakEntry e;
        e.startPos = in.Position();
        in.ReadI32();  // reserved
        e.version = in.ReadU32();
        e.isEncrypt = in.ReadU8();
        auto coded = in.ReadCountedString();
        try {
            e.filename = *AesHelper::Decrypt(coded, m_EncryptKey);
        } catch (const std::invalid_argument& error) {
            in.Fail(std::string("a record name does not decipher (") + error.what() + ")");
        }
        e.length = in.ReadI64();
        e.offset = in.Position();
        // A negative length would walk backwards for ever.
        if (e.length < 0 || e.length > std::numeric_limits<std::int64_t>::max() - e.offset)
            in.Fail("a record length is out of range");
        e.totalLength = e.offset + e.length - e.startPos;
        m_Entries.push_back(std::move(e));
        in.Seek(m_Entries.back().offset + m_Entries.back().length);
    }
}

const UPakEntry* UPak::GetFile(std::string_view name) const {
    auto it = std::find_if(m_Entries.begin(), m_Entries.end(), [&](const UPakEntry& e) { return e.filename == name; });
    return it == m_Entries.end() ? nullptr : &*it;
}

std::optional<std::vector<std::uint8_t>> UPak::LoadFile(std::string_view name) const {
    const UPakEntry* e = GetFile(name);
    if (!e) return std::nullopt;
    if (e->length > std::numeric_limits<std::int32_t>::max())
        throw PakError(m_FileName + ": " + e->filename + " is too large to load");
    PakReader in(m_FileName);
    if (e->offset + e->length > in.Size()) throw PakError(m_FileName + ": " + e->filename + " runs past the end");
    in.Seek(e->offset);
    std::vector<std::uint8_t> data(static_cast<std::size_t>(e->length));
    in.Read(data);
    if (e->isEncrypt != 1) return data;
    try {
        return AesHelper::Decrypt(data, m_EncryptKey);
    } catch (const std::invalid_argument& error) {
        throw PakError(m_FileName + ": " + e->filename + " does not decipher (" + error.what() + ")");
    }
}

void UPak::Rewrite(const UPakEntry* without, const std::function<void(std::ostream&)>& append) {
    {
        PakReader in(m_FileName);
        AtomicFile out(m_FileName);
        if (without) {
            in.CopyTo(out.Stream(), without->startPos);
            // A last record that runs past the end ends at the end: nothing before it is cut.
            auto resume = std::min(without->startPos + without->totalLength, in.Size());
            in.Seek(resume);
        }
        in.CopyTo(out.Stream(), in.Size() - in.Position());
        if (append) append(out.Stream());
        out.Commit();
    }
    InitPak();
}

void UPak::RemoveFile(std::string_view name) {
    const UPakEntry* e = GetFile(name);
    if (!e) return;
    auto entry = *e;
    Rewrite(&entry, {});
}

void UPak::AddFile(const std::filesystem::path& fullname, std::string_view filename, std::uint32_t version,
                   bool isEncrypt) {
    const UPakEntry* e = GetFile(filename);
    std::optional<UPakEntry> old;
    if (e) old = *e;
    Rewrite(old ? &*old : nullptr, [&](std::ostream& out) {
        WritePakRecord(out, m_EncryptKey, filename, version, isEncrypt ? 1 : 0, fullname);
    });
}

void UPak::WriteRecords(std::ostream& out, std::string_view key, const FileCallback& onFile) const {
    out.write(m_Header.data(), static_cast<std::streamsize>(m_Header.size()));
    WriteCountedString(out, key);
    for (const auto& e : m_Entries) {
        if (onFile) onFile(e.filename);
        WritePakRecord(out, key, e.filename, e.version, e.isEncrypt, e.fullname);
    }
    if (!out) throw PakError("cannot write the pack");
}

void UPak::SaveToStream(std::ostream& out, std::string_view key, const FileCallback& onFile) {
    EncipherName(key, "");  // an unusable key fails before anything is written
    m_EncryptKey = std::string(key);
    WriteRecords(out, key, onFile);
}

void UPak::SaveToPak(const std::filesystem::path& path, std::string_view key, const FileCallback& onFile) {
    EncipherName(key, "");
    AtomicFile out(path);
    m_EncryptKey = std::string(key);
    WriteRecords(out.Stream(), key, onFile);
    out.Commit();
}

void UPak::SaveToDirectory(const std::filesystem::path& dirName, const FileCallback& onFile) const {
    std::vector<std::filesystem::path> outputs;
    for (const auto& e : m_Entries) {
        auto out = JoinUnder(dirName, e.filename);
        if (!out) throw PakError(m_FileName + ": the name \"" + e.filename + "\" would leave the extract folder");
        outputs.push_back(std::move(*out));
    }
    std::filesystem::create_directories(dirName);
    PakReader in(m_FileName);
    for (std::size_t i = 0; i < m_Entries.size(); ++i) {
        const auto& e = m_Entries[i];
        if (onFile) onFile(outputs[i].string());
        std::filesystem::create_directories(outputs[i].parent_path());
        std::ofstream file(outputs[i], std::ios::binary | std::ios::trunc);
        if (!file) throw PakError(outputs[i].string() + ": cannot create");
        in.Seek(e.offset);
        in.CopyTo(file, e.length);
        file.close();
        if (!file) throw PakError(outputs[i].string() + ": write failed");
    }
}

void UPak::Dump() const {
    for (const auto& e : m_Entries) {
        engine::LogInfo("--- {}  {}  {}  {}  {}  {}", e.filename, e.version, e.fullname, e.startPos, e.length,
                        e.totalLength);
    }
}

}  // namespace vantor
