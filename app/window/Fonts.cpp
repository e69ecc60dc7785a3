#include "app/window/Fonts.h"

#include <fstream>
#include <imgui.h>

namespace CoffeeShop::Window {
namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// About a quarter apart: drawing shrinks glyphs by at most that much. The default comes first.
constexpr float kSizes[] = {18.0f, 12.0f, 14.0f, 22.0f, 28.0f, 36.0f, 46.0f, 60.0f, 80.0f, 104.0f};
// Latin-1 in the small sizes, where a notice may quote a path; printable ASCII, all the game writes, in the
// large ones, which hold most of the pixels: a third of the start-up work of rasterising them and of the
// texture that holds them. A character outside shows as '?'.
constexpr ImWchar kLatin1[] = {0x0020, 0x00FF, 0};
constexpr ImWchar kAscii[] = {0x0020, 0x007E, 0};
constexpr float kLargestLatin1 = 22.0f;

const UiFonts* inUse = nullptr;

} // namespace

UiFonts::UiFonts(float scale)
    : scale_(scale > 0.0f ? scale : 1.0f)
    , atlas_(std::make_unique<ImFontAtlas>()) {
    if (std::ifstream in{kFont, std::ios::binary | std::ios::ate}) {
        const std::streamoff size = in.tellg();
        file_.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
        if (!in.seekg(0).read(file_.data(), static_cast<std::streamsize>(file_.size()))) file_.clear();
    }
    for (const float points : kSizes) {
        if (file_.empty()) break;
        ImFontConfig config;
        // One copy of the file serves every size: ImGui copies a font it does not own (7.5 MB for our ten),
        // so it is told it owns this one, and the destructor takes it back before the atlas would free it.
        config.FontDataOwnedByAtlas = true;
        config.OversampleH = 1; // rasterised at the drawn size, oversampling buys nothing
        config.PixelSnapH = true;
        if (ImFont* font =
                atlas_->AddFontFromMemoryTTF(file_.data(), static_cast<int>(file_.size()), points * scale_,
                                             &config, points <= kLargestLatin1 ? kLatin1 : kAscii))
            sizes_.push_back({points, font});
    }
    atlas_->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight; // a quarter less texture to upload
    // Rasterised now, in the form the window uploads (one byte a texel), rather than in the first frame.
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas_->GetTexDataAsAlpha8(&pixels, &width, &height);
}

UiFonts::~UiFonts() {
    if (inUse == this) inUse = nullptr;
    for (ImFontConfig& config : atlas_->ConfigData)
        config.FontData = nullptr; // file_'s
}

void UiFonts::Use() const {
    inUse = this;
    ImGui::GetIO().FontGlobalScale = 1.0f / scale_;
}

ImFont* FontFor(float size) {
    if (!inUse) return ImGui::GetFont();
    const UiFonts::Size* best = nullptr; // the smallest at least `size`
    const UiFonts::Size* largest = nullptr;
    for (const UiFonts::Size& l : inUse->sizes_) {
        if (!largest || l.points > largest->points) largest = &l;
        if (l.points >= size && (!best || l.points < best->points)) best = &l;
    }
    if (best) return best->font;
    return largest ? largest->font : ImGui::GetFont();
}

} // namespace CoffeeShop::Window
