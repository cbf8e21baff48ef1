/*
 * Composes panels and scaled sprites into ARGB8888 pixels and keeps them by key, so a picture is
 * painted once and then copied. On a miss Get makes a clear surface, lets the caller paint it and
 * hands it to Insert, which wraps it in a CachedPicture and may evict older ones first. NextFrame
 * has to run once per frame: eviction never drops a picture stamped with the current frame, so
 * pointers handed out during a frame stay good until it ends or Clear is called.
 */
#include "frontend/PixelCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Frontend {

// The surface must be non-null and ARGB8888, since the kind of a pixel is read from its top byte.
// Each row is split where the kind changes, and rowStart_ gets one entry more than there are rows
// so that RowRuns can subtract neighbours.
CachedPicture::CachedPicture(SDL_Surface* pixels) : pixels_(pixels) {
    rowStart_.reserve(static_cast<size_t>(pixels_->h) + 1);
    auto kindOf = [](uint32_t p) {
        const uint32_t a = p >> 24;
        return a == 0 ? Empty : a == 255 ? Opaque : Mixed;
    };
    for (int y = 0; y < pixels_->h; ++y) {
        rowStart_.push_back(static_cast<uint32_t>(runs_.size()));
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels_->pixels) + y * pixels_->pitch);
        // Joins a stretch to the run before it in the same row when the kinds match, which happens
        // once short stretches are demoted to Mixed: 3 empty, 4 opaque and 2 mixed pixels become a
        // single Mixed run of 9. Adding to the packed word is enough, because the length sits in
        // its low bits.
        auto add = [this, y](uint32_t kind, int length) {
            const size_t first = rowStart_[static_cast<size_t>(y)];
            if (runs_.size() > first && (runs_.back() >> KindShift) == kind) {
                runs_.back() += static_cast<uint32_t>(length);
            } else {
                runs_.push_back((kind << KindShift) | static_cast<uint32_t>(length));
            }
        };
        int x = 0;
        while (x < pixels_->w) {
            uint32_t kind = kindOf(row[x]);
            int end = x + 1;
            while (end < pixels_->w && kindOf(row[end]) == kind) {
                ++end;
            }
            if ((kind == Empty && end - x < MinEmptyRun) || (kind == Opaque && end - x < MinOpaqueRun)) {
                kind = Mixed;
            }
            add(kind, end - x);
            x = end;
        }
    }
    rowStart_.push_back(static_cast<uint32_t>(runs_.size()));
}

// The texture must go while its SDL renderer still exists, so pictures may not outlive that
// renderer.
CachedPicture::~CachedPicture() {
    if (texture_) {
        SDL_DestroyTexture(texture_);
    }
    SDL_FreeSurface(pixels_);
}

SDL_Texture* CachedPicture::Texture(SDL_Renderer* renderer) {
    if (!texture_) {
        texture_ = SDL_CreateTextureFromSurface(renderer, pixels_);
        if (texture_) {
            SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        }
    }
    return texture_;
}

size_t CachedPicture::Bytes() const {
    const size_t pixels = static_cast<size_t>(pixels_->pitch) * pixels_->h;
    return pixels * (texture_ ? 2 : 1) + runs_.size() * 4 + rowStart_.size() * 4;
}

PixelCache::~PixelCache() { Clear(); }

void PixelCache::Clear() {
    entries_.clear();
    bytes_ = 0;
}

void PixelCache::NextFrame() { ++frame_; }

SDL_Surface* PixelCache::NewSurface(int width, int height) {
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s) {
        SDL_memset(s->pixels, 0, static_cast<size_t>(s->pitch) * s->h);
    }
    return s;
}

CachedPicture* PixelCache::Insert(const Key& key, SDL_Surface* surface) {
    auto picture = std::make_unique<CachedPicture>(surface);
    // A texture costs as much again: counted as if it were made.
    const size_t bytes = picture->Bytes() + static_cast<size_t>(surface->pitch) * surface->h;
    // Room is made before the new picture goes in, so it cannot be evicted itself. Both limits are
    // soft: if this frame has drawn everything in the cache, nothing is dropped and it grows past
    // them.
    if (entries_.size() >= capacity_ || bytes_ + bytes > byteBudget_) {
        Evict();
    }
    // The picture lives behind a unique_ptr, so this address stays valid when the map rehashes.
    CachedPicture* raw = picture.get();
    entries_[key] = Entry{std::move(picture), frame_, bytes};
    bytes_ += bytes;
    return raw;
}

void PixelCache::Evict() {
    // Drop the least recently used quarter, never what this frame has drawn.
    std::vector<uint64_t> stamps;
    stamps.reserve(entries_.size());
    for (const auto& [key, entry] : entries_) {
        stamps.push_back(entry.lastUsed);
    }
    if (stamps.empty()) {
        return;
    }
    const size_t drop = std::max<size_t>(1, entries_.size() / 4);
    std::nth_element(stamps.begin(), stamps.begin() + (drop - 1), stamps.end());
    // Entries that share the cutoff stamp go together, so more than a quarter can leave: stamps 3,
    // 3, 5, 9 in frame 9 give a drop of 1 and a cutoff of 3, and both 3s go. In frame 0 nothing
    // can be dropped.
    const uint64_t cutoff = std::min(stamps[drop - 1], frame_ == 0 ? 0 : frame_ - 1);
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lastUsed <= cutoff && it->second.lastUsed < frame_) {
            bytes_ -= std::min(bytes_, it->second.bytes);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

namespace {

// Signed distance in pixels from a point to the edge of a rounded box centred on the origin,
// negative inside. With half size 10 by 5 and radius 2, the point (12, 0) gives qx 4 and qy -3, so
// 4 + 0 - 2 = 2 pixels outside.
float RoundedBoxDistance(float px, float py, float hw, float hh, float r) {
    float qx = std::fabs(px) - hw + r;
    float qy = std::fabs(py) - hh + r;
    float ox = std::max(qx, 0.0f);
    float oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// One pixel of antialiasing across the edge: 0.5 on it, 1 from half a pixel inside, 0 from half a
// pixel outside.
float Coverage(float distance) {
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// Colour in 0 to 255, not multiplied by alpha, with alpha in 0 to 1.
struct Straight {
    float r = 0, g = 0, b = 0, a = 0;
};

void Over(Straight& dst, const SDL_Color& c, float alpha) {
    if (alpha <= 0.0f) {
        return;
    }
    float outA = alpha + dst.a * (1.0f - alpha);
    if (outA <= 0.0f) {
        return;
    }
    float keep = dst.a * (1.0f - alpha);
    dst.r = (c.r * alpha + dst.r * keep) / outA;
    dst.g = (c.g * alpha + dst.g * keep) / outA;
    dst.b = (c.b * alpha + dst.b * keep) / outA;
    dst.a = outA;
}

} // namespace

// Each pixel is built up at its centre from shadow, outline and fill, in that order, then packed.
// Radius and outline are limited to the shorter half side, so a huge radius gives a pill.
void PaintPanel(SDL_Surface* target, const PanelShape& s) {
    const float radius = std::clamp(s.radius, 0.0f, std::min(s.halfWidth, s.halfHeight));
    const float outline = std::clamp(s.outline, 0.0f, std::min(s.halfWidth, s.halfHeight));
    const bool hasOutline = outline > 0.0f && s.outlineColor.a > 0;
    const float innerRadius = std::max(0.0f, radius - outline);
    const float blur = std::max(s.shadowBlur, 1e-3f);
    const bool hasShadow = s.shadowBlur > 0.0f && s.shadowColor.a > 0;
    SDL_LockSurface(target);
    for (int y = 0; y < target->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + y * target->pitch);
        const float py = y + 0.5f - s.centerY;
        for (int x = 0; x < target->w; ++x) {
            const float px = x + 0.5f - s.centerX;
            Straight c;
            if (hasShadow) {
                float d =
                    RoundedBoxDistance(px - s.shadowOffsetX, py - s.shadowOffsetY, s.halfWidth, s.halfHeight, radius);
                // Falls smoothly from full shadow one blur inside the edge to none one blur
                // outside; on the edge t is 0.5 and the shadow has half its alpha.
                float t = std::clamp((d + blur) / (2.0f * blur), 0.0f, 1.0f);
                float a = (1.0f - t * t * (3.0f - 2.0f * t)) * (s.shadowColor.a / 255.0f);
                Over(c, s.shadowColor, a);
            }
            const float outer = RoundedBoxDistance(px, py, s.halfWidth, s.halfHeight, radius);
            if (outer < 1.0f) {
                // The outline is painted over the whole shape and the fill over it, inset by the
                // outline's width, so a translucent fill lets the outline colour show through.
                if (hasOutline) {
                    Over(c, s.outlineColor, Coverage(outer) * (s.outlineColor.a / 255.0f));
                    float inner =
                        RoundedBoxDistance(px, py, s.halfWidth - outline, s.halfHeight - outline, innerRadius);
                    Over(c, s.fill, Coverage(inner) * (s.fill.a / 255.0f));
                } else {
                    Over(c, s.fill, Coverage(outer) * (s.fill.a / 255.0f));
                }
            }
            if (c.a <= 0.0f) {
                row[x] = 0;
                continue;
            }
            auto channel = [](float v) { return static_cast<uint32_t>(std::clamp(std::lround(v), 0l, 255l)); };
            row[x] = (channel(c.a * 255.0f) << 24) | (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
        }
    }
    SDL_UnlockSurface(target);
}

// Pixels of the target rectangle that lie outside the surface are skipped, not shifted, so the
// mapping stays the same. Pixels are overwritten, not blended, and tint.a is not used. An empty
// rectangle returns at once, which nine-slice callers rely on when the middle has no width.
void ResampleInto(SDL_Surface* source, float sx, float sy, float sw, float sh, SDL_Surface* target, int tx, int ty,
                  int tw, int th, SDL_Color tint) {
    if (tw <= 0 || th <= 0 || sw <= 0.0f || sh <= 0.0f) {
        return;
    }
    SDL_LockSurface(source);
    SDL_LockSurface(target);
    const float stepX = sw / tw;
    const float stepY = sh / th;
    const int srcW = source->w;
    const int srcH = source->h;
    auto texel = [&](int x, int y) {
        x = std::clamp(x, 0, srcW - 1);
        y = std::clamp(y, 0, srcH - 1);
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(source->pixels) + y * source->pitch)[x];
    };
    for (int j = 0; j < th; ++j) {
        const int y = ty + j;
        if (y < 0 || y >= target->h) {
            continue;
        }
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + y * target->pitch);
        const float y0 = sy + j * stepY;
        const float y1 = y0 + stepY;
        for (int i = 0; i < tw; ++i) {
            const int x = tx + i;
            if (x < 0 || x >= target->w) {
                continue;
            }
            const float x0 = sx + i * stepX;
            const float x1 = x0 + stepX;
            float a = 0.0f;
            float r = 0.0f;
            float g = 0.0f;
            float b = 0.0f;
            float area = 0.0f;
            // At equal size the step is 1 and, for a whole-numbered origin, fx and fy are 0, so
            // pixels are copied exactly.
            if (stepX <= 1.0f && stepY <= 1.0f) {
                // Enlarging: bilinear between the four nearest texels.
                const float cx = (x0 + x1) * 0.5f - 0.5f;
                const float cy = (y0 + y1) * 0.5f - 0.5f;
                const int ix = static_cast<int>(std::floor(cx));
                const int iy = static_cast<int>(std::floor(cy));
                const float fx = cx - ix;
                const float fy = cy - iy;
                for (int k = 0; k < 4; ++k) {
                    const int dx = k & 1;
                    const int dy = k >> 1;
                    const float w = (dx ? fx : 1.0f - fx) * (dy ? fy : 1.0f - fy);
                    const uint32_t p = texel(ix + dx, iy + dy);
                    // Colours are weighted by alpha, so transparent pixels do not bleed their
                    // hidden colour into the edges.
                    const float pa = (p >> 24) * w;
                    a += pa;
                    r += ((p >> 16) & 0xFF) * pa;
                    g += ((p >> 8) & 0xFF) * pa;
                    b += (p & 0xFF) * pa;
                    area += w;
                }
            } else {
                // Each source pixel counts by how much of it the target pixel covers: y0 = 1.5 and
                // y1 = 3.5 take rows 1, 2 and 3 with weights 0.5, 1 and 0.5.
                for (int v = static_cast<int>(std::floor(y0)); v < static_cast<int>(std::ceil(y1)); ++v) {
                    const float wy = std::min(y1, v + 1.0f) - std::max(y0, static_cast<float>(v));
                    if (wy <= 0.0f) {
                        continue;
                    }
                    for (int u = static_cast<int>(std::floor(x0)); u < static_cast<int>(std::ceil(x1)); ++u) {
                        const float wx = std::min(x1, u + 1.0f) - std::max(x0, static_cast<float>(u));
                        if (wx <= 0.0f) {
                            continue;
                        }
                        const float w = wx * wy;
                        const uint32_t p = texel(u, v);
                        const float pa = (p >> 24) * w;
                        a += pa;
                        r += ((p >> 16) & 0xFF) * pa;
                        g += ((p >> 8) & 0xFF) * pa;
                        b += (p & 0xFF) * pa;
                        area += w;
                    }
                }
            }
            if (a <= 0.0f || area <= 0.0f) {
                row[x] = 0;
                continue;
            }
            const auto oa = static_cast<uint32_t>(std::clamp(std::lround(a / area), 0l, 255l));
            const auto orr = static_cast<uint32_t>(std::clamp(std::lround(r / a * tint.r / 255.0f), 0l, 255l));
            const auto og = static_cast<uint32_t>(std::clamp(std::lround(g / a * tint.g / 255.0f), 0l, 255l));
            const auto ob = static_cast<uint32_t>(std::clamp(std::lround(b / a * tint.b / 255.0f), 0l, 255l));
            row[x] = (oa << 24) | (orr << 16) | (og << 8) | ob;
        }
    }
    SDL_UnlockSurface(target);
    SDL_UnlockSurface(source);
}

} // namespace Frontend
