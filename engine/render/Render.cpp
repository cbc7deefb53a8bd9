/*
 * Sets up rendering on an engine: loads the material table, registers the component types under
 * their scene names, and hands over the services they use. ParticleSystemWorld doubles as the sign
 * that this has been done. The overload without content looks for the engine's Content first and
 * falls back to locating a "content" folder.
 */
#include "engine/render/Render.hpp"

#include <memory>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Billboard.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/MaterialTable.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/OffscreenIndicator.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/render/ParticleSystemWorld.hpp"
#include "engine/render/RenderWorld.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "engine/render/Spinner.hpp"
#include "engine/render/TrailRenderer.hpp"

namespace engine {

void installRender(Engine& engine, const Content& content) {
    if (engine.find<ParticleSystemWorld>()) {
        log::warning("installRender: render state is installed already; ignored");
        return;
    }
    // Loading comes before anything is registered, so a MaterialError thrown here leaves the
    // engine as it was.
    std::filesystem::path file = content.config() / MaterialTable::kFileName;
    std::error_code ec;
    MaterialTable table;
    // With the error code, a path that cannot be examined counts as missing instead of throwing.
    if (std::filesystem::exists(file, ec)) table = MaterialTable::load(file);
    else log::warning(file.string() + ": no material table; every named material will be reported unknown");

    TypeRegistry& types = engine.types();
    types.add<MeshRenderer>("MeshRenderer");
    types.add<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    types.add<TrailRenderer>("TrailRenderer");
    types.add<LineRenderer>("LineRenderer");
    types.add<Light>("Light");
    types.add<Camera>("Camera");
    types.add<OffscreenIndicator>("OffscreenIndicator");
    types.add<Spinner>("Spinner");
    types.add<Billboard>("Billboard");
    types.add<ParticleEffect>("ParticleEffect");

    engine.own(std::make_unique<MaterialTable>(std::move(table)));
    // A Screen provided earlier is kept, so a host that has its own must install it before this
    // call.
    if (!engine.find<Screen>()) engine.own(std::make_unique<Screen>());
    engine.own(std::make_unique<RenderWorld>(engine));
    engine.own(std::make_unique<ParticleSystemWorld>(engine));
}

void installRender(Engine& engine) {
    if (const Content* content = engine.find<Content>()) installRender(engine, *content);
    else installRender(engine, Content::locate("content"));
}

}  // namespace engine
