// The Explorer thumbnail handler: IInitializeWithStream takes the file's stream, IThumbnailProvider
// gives its picture fitted into the size asked for, as a 32-bit DIB section.
#include <windows.h>

#include <propsys.h>
#include <string.h>
#include <thumbcache.h>

#include <new>

#include "base/report.h"
#include "tools/shell/shell_module.h"
#include "tools/shell/thumbnail_picture.h"

// The largest piece one IStream::Read takes.
static const size_t STREAM_LARGEST_READ = 1u << 30;

// The stream as the loader's source of bytes: every byte asked for, or a failure.
static int ThumbnailStreamRead(void* context, unsigned char* buffer, size_t length) {
  IStream* stream = static_cast<IStream*>(context);
  while (length > 0) {
    // A ULONG has 32 bits and length may have more, so long reads go in pieces of at most 1 GiB.
    ULONG piece = static_cast<ULONG>(length < STREAM_LARGEST_READ ? length : STREAM_LARGEST_READ);
    ULONG got = 0;
    // At the end of the stream Read can succeed with no bytes; without the test for 0 the loop
    // would never end.
    if (FAILED(stream->Read(buffer, piece, &got)) || got == 0) return 0;
    buffer += got;
    length -= got;
  }
  return 1;
}

// A top-down 32-bit DIB section holding the thumbnail's pixels, or null.
static HBITMAP ThumbnailBitmap(const ThumbnailPicture& thumbnail) {
  BITMAPINFO info;
  memset(&info, 0, sizeof info);
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = static_cast<LONG>(thumbnail.width);
  // A negative height makes the top row come first, as in the thumbnail's pixels.
  info.bmiHeader.biHeight = -static_cast<LONG>(thumbnail.height);
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // Rows of 4-byte pixels need no padding, so one copy fills the whole section.
  if (bitmap != nullptr) memcpy(bits, thumbnail.pixels.data(), thumbnail.pixels.size());
  return bitmap;
}

struct ThumbnailProvider : IThumbnailProvider, IInitializeWithStream {
  // Starts at 1 for the creator, which ThumbnailProviderCreate gives up at its end.
  LONG references = 1;
  IStream* stream = nullptr;

  ThumbnailProvider() { ShellModuleAddRef(); }
  virtual ~ThumbnailProvider() {
    if (stream != nullptr) stream->Release();
    ShellModuleRelease();
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    // Both bases carry an IUnknown. COM tells objects apart by that pointer, so it must be the
    // same one at every request.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IThumbnailProvider))) {
      *object = static_cast<IThumbnailProvider*>(this);
    } else if (IsEqualIID(iid, __uuidof(IInitializeWithStream))) {
      *object = static_cast<IInitializeWithStream*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override {
    return static_cast<ULONG>(InterlockedIncrement(&references));
  }
  ULONG STDMETHODCALLTYPE Release() override {
    LONG left = InterlockedDecrement(&references);
    // The count is returned from left, as references is gone once the object is deleted.
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  HRESULT STDMETHODCALLTYPE Initialize(IStream* given, DWORD) override {
    if (given == nullptr) return E_INVALIDARG;
    // A provider serves one stream for its whole life; a second call leaves the first in place.
    if (stream != nullptr) return HRESULT_FROM_WIN32(ERROR_ALREADY_INITIALIZED);
    stream = given;
    stream->AddRef();
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE GetThumbnail(UINT size, HBITMAP* bitmap,
                                         WTS_ALPHATYPE* alpha) override {
    if (bitmap == nullptr || alpha == nullptr) return E_POINTER;
    *bitmap = nullptr;
    *alpha = WTSAT_UNKNOWN;
    if (stream == nullptr) return E_UNEXPECTED;
    if (size == 0) return E_INVALIDARG;
    STATSTG status;
    // Without the name, Stat allocates no string that would have to be freed here.
    if (FAILED(stream->Stat(&status, STATFLAG_NONAME))) return E_FAIL;
    EGNsource source = {status.cbSize.QuadPart, ThumbnailStreamRead, stream};
    ThumbnailPicture thumbnail;
    // Held until ReportTake is done, since the loader's messages share one buffer among all
    // providers.
    EnterCriticalSection(&thumbnailLock);
    int made = ThumbnailMake(&source, size, &thumbnail);
    // The refusal's text has no reader here: the error code is the answer.
    ReportTake(nullptr, 0);
    LeaveCriticalSection(&thumbnailLock);
    if (!made) return E_FAIL;
    *bitmap = ThumbnailBitmap(thumbnail);
    if (*bitmap == nullptr) return E_OUTOFMEMORY;
    *alpha = WTSAT_RGB;
    return S_OK;
  }
};

HRESULT ThumbnailProviderCreate(REFIID iid, void** object) {
  ThumbnailProvider* provider = new (std::nothrow) ThumbnailProvider;
  if (provider == nullptr) return E_OUTOFMEMORY;
  HRESULT result = provider->QueryInterface(iid, object);
  // Drops the creation reference: the caller's own remains, or, when the interface was refused,
  // the count reaches 0 and the provider is deleted.
  provider->Release();
  return result;
}
