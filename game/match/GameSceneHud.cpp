/*
 * Defines the scene's HUD drawing and panel-position methods with empty bodies, so a call draws
 * nothing and the position methods leave their reference arguments just as the caller set them.
 */
#include "game/match/GameScene.h"

void GameScene::DrawHud() {}
void GameScene::DrawTimeMovesPanel() {}
void GameScene::DrawGoalPanel(const RectF&, bool) {}
void GameScene::DrawStarProgress() {}
void GameScene::DrawBoosterPanel() {}
void GameScene::DrawBonusPanel() {}
void GameScene::DrawActionPrices() {}
void GameScene::DrawMoneyPanel() {}
void GameScene::DrawLevelGoalPanel() {}
void GameScene::DrawCountdown() {}
void GameScene::DrawTutorialPanel() {}
void GameScene::GetLevelGoalPanelPosition(PointF&, PointF&) {}
void GameScene::GetTutorialPanelPosition(float&, float&, bool&, bool&) {}
void GameScene::ShowActionTutorialArrow(const RectF&) {}
