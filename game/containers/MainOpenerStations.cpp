// The station opener's furnace, recycler and research table calls. They are registered with the
// opener so that the wire knows them; until those stations exist a call is dropped.
#include "game/containers/MainOpener.hpp"

namespace game {

void MainOpener::CmdCallOpenFurnace(engine::Vec3, engine::Vec3, std::uint32_t) {}
void MainOpener::CmdOffUsingFurnace() {}
void MainOpener::CmdCallPutResource(std::int32_t, std::int32_t) {}
void MainOpener::CmdTryToTakeResource(std::int32_t) {}
void MainOpener::CmdTryToOnOffFurnace() {}
void MainOpener::TargetOpenFurnaceCallback(std::int32_t, std::int32_t, std::int32_t, bool) {}
void MainOpener::TargetUpdateFurnaceCallback(std::int32_t, std::int32_t, std::int32_t) {}
void MainOpener::TargetUpdateIsOn(bool) {}
void MainOpener::TargetSendSmeltingStep(std::int32_t) {}

void MainOpener::CmdCallOpenRTMenu(std::uint32_t) {}
void MainOpener::CmdCallPutItemInRT(std::int32_t) {}
void MainOpener::CmdRequestToTakeLootFromRT(std::int32_t) {}
void MainOpener::CmdBeginResearchItem() {}
void MainOpener::TargetOpenRTCallback(const std::shared_ptr<SlotData>&,
                                      const std::shared_ptr<SlotData>&) {}

void MainOpener::CmdCallOpenRecycler(std::uint32_t) {}
void MainOpener::CmdTryToOnOffRecycler() {}
void MainOpener::CmdRequestToTakeRecycled(std::int32_t) {}
void MainOpener::CmdCallPutResourceInRecycler(std::int32_t) {}
void MainOpener::TargetOpenRecyclerCallback(const SlotDataList&, const SlotDataList&) {}
void MainOpener::TargetUpdateIsOnRecyclerUI(bool) {}

}  // namespace game
