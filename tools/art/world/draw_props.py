"""draw_props"""
from registry import art  # noqa: F401
