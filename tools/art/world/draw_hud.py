"""draw_hud"""
from registry import art  # noqa: F401
