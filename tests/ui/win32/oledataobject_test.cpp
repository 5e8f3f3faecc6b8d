// What a drag out of a window offers a drop target, read back as a target reads it: the
// formats listed, the files as CF_HDROP, as virtual files with their names, sizes and bytes,
// and text; and what the data object answers to what it does not have.

#include "tests/support/temp_folder.h"
#include "ui/win32/oledataobject.h"
#include "ui/win32/oledropsource.h"

#include <gtest/gtest.h>

#include <shellapi.h>
#include <shlobj.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Ui::Testing {
namespace {

namespace fs = std::filesystem;

// The shell's virtual-file formats have no fixed number. Registering a name a second time gives
// back the number it already has, so the test and the data object meet on the same value without
// sharing a constant.
CLIPFORMAT descriptorFormat()
{
    return static_cast<CLIPFORMAT>(RegisterClipboardFormatW(L"FileGroupDescriptorW"));
}

CLIPFORMAT contentsFormat()
{
    return static_cast<CLIPFORMAT>(RegisterClipboardFormatW(L"FileContents"));
}

// An index of -1 asks for the data as a whole. Only the contents of virtual files are asked for by
// number, counted from 0.
FORMATETC formatOf(CLIPFORMAT format, DWORD tymed, LONG index = -1)
{
    return {format, nullptr, DVASPECT_CONTENT, index, tymed};
}

// A data object made from a package, released at the end.
class Offered
{
public:
    // create() answers null for a package with nothing to offer, so each test asserts get() before
    // it goes through the arrow, which does not check.
    explicit Offered(const CDropSource& package)
    : object(OleDataObject::create(package))
    {
    }
    ~Offered()
    {
        if (object)
            object->Release();
    }
    IDataObject* operator->() const { return object; }
    IDataObject* get() const { return object; }

private:
    OleDataObject* object;
};

SharedPointer<CDropSource> filePackage(const std::string& utf8Path)
{
    // The path's length counts its terminating zero here, while the text package further down is
    // given without one.
    return owned(new CDropSource(utf8Path.c_str(), static_cast<uint32_t>(utf8Path.size() + 1),
                                 IDataPackage::kFilePath));
}

// Keeps the order of the enumerator, because the tests compare the whole list. A refused
// enumeration gives an empty list, which then fails the comparison.
std::vector<CLIPFORMAT> listed(IDataObject* object)
{
    std::vector<CLIPFORMAT> formats;
    IEnumFORMATETC* enumerator = nullptr;
    if (FAILED(object->EnumFormatEtc(DATADIR_GET, &enumerator)) || !enumerator)
        return formats;
    FORMATETC format;
    // Asked for one format at a time, Next answers S_OK only when it delivered one, so the count
    // it could report is not needed and may be null.
    while (enumerator->Next(1, &format, nullptr) == S_OK)
        formats.push_back(format.cfFormat);
    enumerator->Release();
    return formats;
}

// Copies the bytes out of either medium and leaves the medium to the caller, who still has to
// release it. The whole memory block is taken, so a byte too many at its end would show in a
// comparison.
std::vector<char> bytesOf(const STGMEDIUM& medium)
{
    std::vector<char> bytes;
    if (medium.tymed == TYMED_HGLOBAL)
    {
        const auto* start = static_cast<const char*>(GlobalLock(medium.hGlobal));
        bytes.assign(start, start + GlobalSize(medium.hGlobal));
        GlobalUnlock(medium.hGlobal);
    }
    else if (medium.tymed == TYMED_ISTREAM)
    {
        char chunk[256];
        ULONG read = 0;
        // A short read is not the end of a stream, and reading at the end may still count as
        // success. Only a read of zero bytes, or a failure, ends the loop.
        while (SUCCEEDED(medium.pstm->Read(chunk, sizeof chunk, &read)) && read > 0)
            bytes.insert(bytes.end(), chunk, chunk + read);
    }
    return bytes;
}

class OleDataObjectTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A name beyond ASCII, as a temporary folder of a user's may have.
        path = folder.path() / fs::u8path(u8"Aufnahme \u00fcber Windows.mid");
        // The stream is a temporary, closed at the end of the statement, so the bytes are in the
        // file before any test asks for them. Binary mode keeps them unchanged.
        std::ofstream(path, std::ios::binary)
            .write(contents.data(), static_cast<std::streamsize>(contents.size()));
    }
    std::string utf8Path() const { return path.u8string(); }

    Dravlin::Testing::TempFolder folder{"tonquil-ole"};
    fs::path path;
    // The length of 14 is given because the header holds zeros: without it the string would stop
    // after "MThd". With "MTrk" the file has 18 bytes, one of them, 0xe0, beyond ASCII.
    const std::string contents = std::string("MThd\0\0\0\6\0\0\0\1\1\xe0", 14) + "MTrk";
};

TEST_F(OleDataObjectTest, AFileGoesAsItsPathAndAsAVirtualFile)
{
    // The test's own reference to the package ends with this statement, so the data object has to
    // answer everything below without the test keeping the package alive.
    const Offered object(*filePackage(utf8Path()));
    ASSERT_NE(object.get(), nullptr);
    EXPECT_EQ(listed(object.get()),
              (std::vector<CLIPFORMAT>{CF_HDROP, descriptorFormat(), contentsFormat()}));

    FORMATETC drop = formatOf(CF_HDROP, TYMED_HGLOBAL);
    STGMEDIUM medium{};
    ASSERT_EQ(object->GetData(&drop, &medium), S_OK);
    ASSERT_EQ(medium.tymed, static_cast<DWORD>(TYMED_HGLOBAL));
    auto* files = static_cast<DROPFILES*>(GlobalLock(medium.hGlobal));
    EXPECT_TRUE(files->fWide);
    GlobalUnlock(medium.hGlobal);
    auto* handle = static_cast<HDROP>(medium.hGlobal);
    // The index 0xFFFFFFFF asks for the number of files. The memory block itself serves as the
    // HDROP, so ReleaseStgMedium frees it below and DragFinish must not be called as well.
    ASSERT_EQ(DragQueryFileW(handle, 0xFFFFFFFF, nullptr, 0), 1u);
    wchar_t dropped[MAX_PATH];
    DragQueryFileW(handle, 0, dropped, MAX_PATH);
    EXPECT_EQ(fs::path(dropped), path);
    ReleaseStgMedium(&medium);

    FORMATETC descriptor = formatOf(descriptorFormat(), TYMED_HGLOBAL);
    ASSERT_EQ(object->GetData(&descriptor, &medium), S_OK);
    const auto* group = static_cast<const FILEGROUPDESCRIPTORW*>(GlobalLock(medium.hGlobal));
    ASSERT_EQ(group->cItems, 1u);
    EXPECT_EQ(std::wstring(group->fgd[0].cFileName), path.filename().wstring());
    // The size fields mean something only when this flag is set, so it is checked before the 18
    // bytes are.
    EXPECT_TRUE(group->fgd[0].dwFlags & FD_FILESIZE);
    EXPECT_EQ(group->fgd[0].nFileSizeLow, contents.size());
    GlobalUnlock(medium.hGlobal);
    ReleaseStgMedium(&medium);

    // The same file, number 0 of the group, has to come out whole through memory and through a
    // stream, and the medium has to be the one asked for.
    for (const DWORD tymed : {DWORD(TYMED_HGLOBAL), DWORD(TYMED_ISTREAM)})
    {
        FORMATETC wanted = formatOf(contentsFormat(), tymed, 0);
        ASSERT_EQ(object->GetData(&wanted, &medium), S_OK) << tymed;
        EXPECT_EQ(medium.tymed, tymed);
        EXPECT_EQ(bytesOf(medium), std::vector<char>(contents.begin(), contents.end())) << tymed;
        ReleaseStgMedium(&medium);
    }
}

TEST_F(OleDataObjectTest, WhatItDoesNotHaveIsRefused)
{
    const Offered object(*filePackage(utf8Path()));
    ASSERT_NE(object.get(), nullptr);
    // Each refused request differs from an acceptable one in a single respect, so the answer tells
    // which check refused it. Index 1, for example, has the right format and medium, but the
    // package holds one file.
    struct Case
    {
        FORMATETC format;
        HRESULT answer;
        const char* what;
    } cases[] = {
        {formatOf(CF_HDROP, TYMED_HGLOBAL), S_OK, "the path"},
        {formatOf(CF_HDROP, TYMED_ISTREAM), DV_E_TYMED, "the path in a stream"},
        {formatOf(CF_UNICODETEXT, TYMED_HGLOBAL), DV_E_FORMATETC, "text"},
        {formatOf(contentsFormat(), TYMED_HGLOBAL, 1), DV_E_LINDEX, "a second file"},
        {formatOf(contentsFormat(), TYMED_FILE, 0), DV_E_TYMED, "the contents as a file"},
        {{CF_HDROP, nullptr, DVASPECT_THUMBNAIL, -1, TYMED_HGLOBAL}, DV_E_DVASPECT, "a thumbnail"},
    };
    for (Case& c : cases)
        EXPECT_EQ(object->QueryGetData(&c.format), c.answer) << c.what;
    STGMEDIUM medium{};
    FORMATETC text = formatOf(CF_UNICODETEXT, TYMED_HGLOBAL);
    // GetData has to refuse with the same code as QueryGetData. Nothing was put in the medium, so
    // there is nothing to release.
    EXPECT_EQ(object->GetData(&text, &medium), DV_E_FORMATETC);
    EXPECT_EQ(object->GetData(nullptr, &medium), E_INVALIDARG);
    EXPECT_EQ(object->SetData(&text, &medium, FALSE), E_NOTIMPL);
    IEnumFORMATETC* enumerator = nullptr;
    EXPECT_EQ(object->EnumFormatEtc(DATADIR_SET, &enumerator), E_NOTIMPL);
    DWORD connection = 0;
    EXPECT_EQ(object->DAdvise(&text, 0, nullptr, &connection), OLE_E_ADVISENOTSUPPORTED);

    // A file gone before a target asked for its bytes.
    fs::remove(path);
    // The object was made while the file existed, so a failure here shows that the bytes are read
    // when asked for, not when the drag starts. Which error comes back is left open.
    FORMATETC wanted = formatOf(contentsFormat(), TYMED_HGLOBAL, 0);
    EXPECT_FALSE(SUCCEEDED(object->GetData(&wanted, &medium)));
}

TEST_F(OleDataObjectTest, ARelativePathGoesWholeAndTextAsUnicodeText)
{
    OleDataObject::Offer offer;
    ASSERT_TRUE(OleDataObject::offerOf(*filePackage("./vstMIDI{1}.mid"), offer));
    ASSERT_EQ(offer.files.size(), 1u);
    EXPECT_TRUE(fs::path(offer.files[0]).is_absolute()) << "another program has another folder";
    // Paths compare element by element, so a "./" left in the middle would make them differ: the
    // path has to be tidied as well as completed.
    EXPECT_EQ(fs::path(offer.files[0]), fs::current_path() / "vstMIDI{1}.mid");

    const std::string text = u8"S\u00e4tze";
    auto package =
        owned(new CDropSource(text.c_str(), static_cast<uint32_t>(text.size()), IDataPackage::kText));
    const Offered object(*package);
    ASSERT_NE(object.get(), nullptr);
    EXPECT_EQ(listed(object.get()), std::vector<CLIPFORMAT>{CF_UNICODETEXT});
    FORMATETC format = formatOf(CF_UNICODETEXT, TYMED_HGLOBAL);
    STGMEDIUM medium{};
    ASSERT_EQ(object->GetData(&format, &medium), S_OK);
    // The string is read up to its zero, which the package did not contain, so the data object has
    // to add one. The 6 bytes of UTF-8 become 5 UTF-16 units.
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(GlobalLock(medium.hGlobal))), L"S\u00e4tze");
    GlobalUnlock(medium.hGlobal);
    ReleaseStgMedium(&medium);

    const auto empty = owned(new CDropSource);
    EXPECT_FALSE(OleDataObject::offerOf(*empty, offer)) << "nothing to offer";
    EXPECT_EQ(OleDataObject::create(*empty), nullptr);
}

// The button named at creation is the one whose release drops. Shift and Control change nothing, a
// second button cancels even while the first is held, and Escape cancels with the button still
// down.
TEST(OleDropSource, TheHeldButtonsReleaseDropsEscapeOrAnotherButtonCancels)
{
    OleDropSource* source = OleDropSource::create(MK_LBUTTON);
    struct Case
    {
        BOOL escape;
        DWORD keys;
        HRESULT answer;
    } cases[] = {
        {FALSE, MK_LBUTTON, S_OK},
        {FALSE, MK_LBUTTON | MK_SHIFT | MK_CONTROL, S_OK},
        {FALSE, 0, DRAGDROP_S_DROP},
        {FALSE, MK_SHIFT, DRAGDROP_S_DROP},
        {TRUE, MK_LBUTTON, DRAGDROP_S_CANCEL},
        {FALSE, MK_LBUTTON | MK_RBUTTON, DRAGDROP_S_CANCEL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(source->QueryContinueDrag(c.escape, c.keys), c.answer) << std::hex << c.keys;
    EXPECT_EQ(source->GiveFeedback(DROPEFFECT_COPY), DRAGDROP_S_USEDEFAULTCURSORS);
    source->Release();

    OleDropSource* right = OleDropSource::create(MK_RBUTTON);
    // The right button alone carries on here, though it cancelled the left button's drag above:
    // the answer depends on the button the source was made with.
    EXPECT_EQ(right->QueryContinueDrag(FALSE, MK_RBUTTON), S_OK);
    EXPECT_EQ(right->QueryContinueDrag(FALSE, 0), DRAGDROP_S_DROP);
    right->Release();
}

}  // namespace
}  // namespace Ui::Testing
