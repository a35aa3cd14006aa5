# Rule of the steep-barrel mend: under a tailwater above critical depth, outlet control of a
# steep barrel meets inlet control where the backwater stops reaching the inlet. It takes a
# smaller entrance loss near critical depth, or none at all where the profile passes critical
# depth, so its headwater only falls; the depth at the outlet and the velocity change only
# where the control passes from outlet to inlet.
import rulekit

HORIZONTAL = 0.0001  # ft/ft: a level barrel is a case of its own
HW_OUTLET = "HW Outlet Ctrl"
CONTROL_COLUMNS = ("Depth at Outlet", "Outlet Vel.")


def _slope(change):
    """The barrel slope, the length raised to its lower bound 10^-d as reading raises it."""
    inputs = change.get("run_inputs") or {}
    length = max(inputs.get("Length") or 0.0, 10.0 ** -change["decimals"])
    return (inputs.get("UpStreamElevation", 0.0) - inputs.get("DownStreamElevation", 0.0)) / length


def explain_steep_barrel_meets_inlet_control(change):
    if change["structure"] not in ("pipe", "box") or change["page"] != "performance":
        return None
    if change["type"] not in ("row", "line"):
        return None
    old, new = rulekit.cells(change, "old"), rulekit.cells(change, "new")
    d = rulekit.rise(change)
    if not old or not new or d is None or _slope(change) < HORIZONTAL:
        return None
    changed = rulekit.changed_columns(change)
    if not changed or any(c != HW_OUTLET and c not in CONTROL_COLUMNS for c in changed):
        return None
    half = 0.5 * 10.0 ** -change["decimals"]
    yn, dc, tw = old["Normal Depth"], old["Critical Depth"], old["Tailwater Depth"]
    # Steep (normal depth below critical depth and below the crown), tailwater above dc,
    # all to the decimals shown.
    if not (yn <= dc + half and yn < d + half and tw >= dc - half):
        return None
    if not (0 <= new[HW_OUTLET] <= old[HW_OUTLET] + half):
        return None
    if any(c in CONTROL_COLUMNS for c in changed):
        was_outlet = old[HW_OUTLET] >= old["HW Inlet Ctrl"] - half
        now_inlet = new["HW Inlet Ctrl"] >= new[HW_OUTLET] - half
        if not (was_outlet and now_inlet):
            return None
    return "steep barrel: outlet control meets inlet control"
