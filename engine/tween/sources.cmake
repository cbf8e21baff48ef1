list(APPEND QM_ENGINE_SOURCES
  tween/AnimationCurve.cpp tween/AnimationCurve.h
  tween/Animator.cpp tween/Animator.h
  tween/AnimatorController.cpp tween/AnimatorController.h
  tween/BezierPath.cpp tween/BezierPath.h
  tween/Ease.cpp tween/Ease.h
  tween/IFadeTarget.h
  tween/TweenHandle.cpp tween/TweenHandle.h
  tween/TweenNode.h
  tween/TweenSystem.cpp tween/TweenSystem.h
  tween/Tweens.cpp tween/Tweens.h
)
