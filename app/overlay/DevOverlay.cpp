/*
 * Draws a developer overlay with Dear ImGui on top of the game's picture. Init must succeed first;
 * after that Event feeds input to ImGui, Record stores frame times in ring buffers, and Render
 * builds and draws three windows. Event and Render do nothing until the overlay is both ready and
 * shown, while Record stores times regardless, so the graphs already have history when it opens.
 * The object tree sets the selection that the field editor then works on.
 */
#include "app/overlay/DevOverlay.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <fmt/format.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/scene/Scene.h"

namespace tv {

DevOverlay::~DevOverlay() {
  // ready_ is set only at the end of a successful Init, and a failed Init has already destroyed
  // the context. The backends go first because they keep their data in the ImGui context, and the
  // OpenGL context must still be current to free the GL objects.
  if (!ready_) return;
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

bool DevOverlay::Init(SDL_Window* window, void* glContext) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini in the player's folder
  ImGui::StyleColorsDark();
  // The string heads the backend's shaders, so the OpenGL context must accept GLSL 3.30.
  if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext) || !ImGui_ImplOpenGL3_Init("#version 330")) {
    ImGui::DestroyContext();
    return false;
  }
  ready_ = true;
  return true;
}

bool DevOverlay::Event(const SDL_Event& e) {
  if (!ready_ || !shown_) return false;
  ImGui_ImplSDL2_ProcessEvent(&e);
  // ImGui works out the capture flags in NewFrame, so they reflect the windows as last rendered.
  // Other event types still reach ImGui but return false, so the game handles them too.
  const ImGuiIO& io = ImGui::GetIO();
  switch (e.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
      return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      return io.WantCaptureKeyboard;
    default:
      return false;
  }
}

// next_ is the slot to write, which also makes it the oldest entry once the ring is full. Times
// are kept in milliseconds: 0.004 s is stored as 4.
void DevOverlay::Record(double update, double physics, double render) {
  update_[next_] = static_cast<float>(update * 1e3);
  physics_[next_] = static_cast<float>(physics * 1e3);
  render_[next_] = static_cast<float>(render * 1e3);
  next_ = (next_ + 1) % kFrames;
}

bool DevOverlay::SetField(GameObject* go, const std::string& component, const std::string& field,
                          const std::string& text) {
  if (!go) return false;
  for (const auto& c : go->components()) {
    // The first component whose type name matches exactly decides the result; a second one of the
    // same type is not tried.
    if (c->GetType().name() != component) continue;
    const FieldInfo* f = c->GetType().FindField(field);
    if (!f || f->readOnly || !f->set) return false;
    Value v;
    if (!ConvertValue(Value(text), f->kind, v)) return false;
    return f->set(c.get(), v);
  }
  return false;
}

void DevOverlay::Tree(GameObject* go) {
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (go->children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
  if (selected_.get() == go) flags |= ImGuiTreeNodeFlags_Selected;
  // Grey marks objects that are inactive themselves or through a parent. The colour is popped
  // before the children are drawn, so each child picks its own.
  if (!go->activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(140, 140, 140, 255));
  // The object's address is the ImGui ID, so siblings with the same name open and close
  // separately. The "%s" keeps a percent sign in a name from being read as a format.
  const bool open = ImGui::TreeNodeEx(static_cast<void*>(go), flags, "%s", go->name().c_str());
  if (!go->activeInHierarchy()) ImGui::PopStyleColor();
  // A click on the arrow only opens or closes the node; a click elsewhere on the row selects it.
  if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = go;
  if (open) {
    for (const auto& c : go->children()) Tree(c.get());
    ImGui::TreePop();
  }
}

void DevOverlay::Fields() {
  GameObject* go = selected_.get();
  if (!go) {
    ImGui::TextUnformatted("Pick an object in the tree.");
    return;
  }
  bool active = go->activeSelf();
  if (ImGui::Checkbox("active", &active)) go->SetActive(active);
  ImGui::SameLine();
  ImGui::Text("%s  (tag %s, layer %d)", go->name().c_str(), go->tag().c_str(), go->layer());
  for (const auto& c : go->components()) {
    Component* comp = c.get();
    const ClassInfo& cls = comp->GetType();
    if (!ImGui::CollapsingHeader(cls.name().c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
    // ImGui derives widget IDs from labels, so without this scope two components with a field of
    // the same name would share one widget state.
    ImGui::PushID(comp);
    for (const FieldInfo* f : cls.AllFields()) {
      if (!f->get || f->kind == ValueKind::Event) continue;
      const Value v = f->get(comp);
      const char* name = f->name.c_str();
      const bool editable = !f->readOnly && f->set;
      // Disabled widgets never report a change. The cases below rely on this when they call f->set
      // without testing it, since it may be empty here.
      if (!editable) ImGui::BeginDisabled();
      // Each case edits a local copy and writes it back through the setter only on a change. If
      // the value does not hold the type its kind promises, a default is shown, because std::get
      // would throw.
      switch (f->kind) {
        case ValueKind::Int: {
          int x = std::holds_alternative<int>(v) ? std::get<int>(v) : 0;
          if (ImGui::InputInt(name, &x)) f->set(comp, Value(x));
          break;
        }
        case ValueKind::Float: {
          float x = std::holds_alternative<float>(v) ? std::get<float>(v) : 0;
          if (ImGui::DragFloat(name, &x, 0.05f)) f->set(comp, Value(x));
          break;
        }
        case ValueKind::Bool: {
          bool x = std::holds_alternative<bool>(v) && std::get<bool>(v);
          if (ImGui::Checkbox(name, &x)) f->set(comp, Value(x));
          break;
        }
        case ValueKind::String: {
          std::string x = std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : "";
          // Reports true only on Enter, so half-typed text is never written to the component.
          if (ImGui::InputText(name, &x, ImGuiInputTextFlags_EnterReturnsTrue))
            f->set(comp, Value(x));
          break;
        }
        case ValueKind::Color: {
          Color x = std::holds_alternative<Color>(v) ? std::get<Color>(v) : Color::white();
          float rgba[4] = {x.r, x.g, x.b, x.a};
          if (ImGui::ColorEdit4(name, rgba))
            f->set(comp, Value(Color{rgba[0], rgba[1], rgba[2], rgba[3]}));
          break;
        }
        case ValueKind::Vector2: {
          Vector2 x = std::holds_alternative<Vector2>(v) ? std::get<Vector2>(v) : Vector2(0, 0);
          // ImGui reads and writes two consecutive floats from &x.x, so y must directly follow x
          // in Vector2. The Vector3 case needs x, y and z in a row likewise.
          if (ImGui::DragFloat2(name, &x.x, 0.05f)) f->set(comp, Value(x));
          break;
        }
        case ValueKind::Vector3: {
          Vector3 x = std::holds_alternative<Vector3>(v) ? std::get<Vector3>(v) : Vector3(0, 0, 0);
          if (ImGui::DragFloat3(name, &x.x, 0.05f)) f->set(comp, Value(x));
          break;
        }
        default:
          ImGui::LabelText(name, "%s", ValueToString(v).c_str());
          break;
      }
      if (!editable) ImGui::EndDisabled();
    }
    ImGui::PopID();
  }
}

void DevOverlay::Render(World& world, int width, int height) {
  if (!ready_ || !shown_) return;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // Replaces the size the SDL backend has just taken from the window. It must come after that call
  // and before ImGui::NewFrame, which lays out with it.
  ImGui::GetIO().DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  ImGui::NewFrame();

  // No layout is saved to disk, so these first-use positions apply on each run; within a run the
  // windows stay where they are dragged.
  ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(360, 190), ImGuiCond_FirstUseEver);
  ImGui::Begin("Frame time");
  // Adding kFrames before the modulo avoids a negative index: with next_ at 0 the newest entry is
  // 119.
  const int last = (next_ + kFrames - 1) % kFrames;
  ImGui::Text("update %.2f  physics %.2f  render %.2f ms", update_[last], physics_[last],
              render_[last]);
  // The scale never drops below 16.7 ms, so quick frames draw low. A 30 ms frame raises it for all
  // three graphs until it leaves the ring.
  float top = 16.7f;
  for (int i = 0; i < kFrames; ++i) top = std::max(top, update_[i] + physics_[i] + render_[i]);
  // Three graphs on one scale so their heights add up to the frame.
  const ImVec2 size(ImGui::GetContentRegionAvail().x, 36);
  // Passing next_ as the offset starts the plot at the oldest frame and ends it at the newest.
  ImGui::PlotLines("update", update_.data(), kFrames, next_, nullptr, 0, top, size);
  ImGui::PlotLines("physics", physics_.data(), kFrames, next_, nullptr, 0, top, size);
  ImGui::PlotLines("render", render_.data(), kFrames, next_, nullptr, 0, top, size);
  ImGui::End();

  ImGui::SetNextWindowPos(ImVec2(8, 206), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(300, static_cast<float>(std::max(200, height - 220))),
                           ImGuiCond_FirstUseEver);
  ImGui::Begin("Objects");
  for (Scene* s : world.LoadedScenes()) {
    if (ImGui::TreeNodeEx(s, ImGuiTreeNodeFlags_DefaultOpen, "%s", s->name().c_str())) {
      for (const auto& r : s->roots()) Tree(r.get());
      ImGui::TreePop();
    }
  }
  ImGui::End();

  // 388 is the window's width of 380 plus a margin of 8: at a width of 1280 it spans 892 to 1272.
  ImGui::SetNextWindowPos(ImVec2(static_cast<float>(width) - 388, 8), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(380, static_cast<float>(std::max(200, height - 16))),
                           ImGuiCond_FirstUseEver);
  ImGui::Begin("Fields");
  // Drawn after the tree, so an object clicked there shows its fields in the same frame.
  Fields();
  ImGui::End();

  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace tv
