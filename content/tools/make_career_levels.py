"""Writes the ten career course layouts (content/data/career/levelN.json) from the centre lines in
career_course_points.json, and the levels' objects into content/scenes/MainGameScene.json.
Run from anywhere: python3 content/tools/make_career_levels.py"""
import json, math, os, re, sys
root=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..') + '/'
pts=json.load(open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'career_course_points.json')))
W=36
GATE_EVERY=float(os.environ.get('GATE_EVERY','700'))
CLASSES={1:'levelcomplete',2:'lvlmision2',3:'levelmision3',4:'scoremissioncomplete',5:'scoremission5',6:'levelmission_6',7:'levelmission7',8:'LEVELMISION8',9:'LVLMISSION9',10:'levelcomplete10'}
XS=[-1800,-1400,-1000,-600,0,400,800,1200,1600,2000]
def seglens(p): return [math.dist(p[i],p[i+1]) for i in range(len(p)-1)]
def at_dist(p, d):
    """fractional point index at distance d along the line"""
    L=seglens(p)
    for i,l in enumerate(L):
        if d<=l: return round(i + d/l, 3)
        d-=l
    return len(p)-1
def long_straights(p, minlen=100):
    L=seglens(p); acc=0; out=[]
    for i,l in enumerate(L):
        if l>=minlen: out.append((i,l))
    return out
def visual(name, pos, scale, mat, rot=None):
    t={"position":pos,"scale":scale}
    if rot: t["rotation"]=rot
    return {"name":name,"transform":t,"components":[{"class":"MeshFilter","fields":{"mesh":{"asset":"Cube"}}},{"class":"MeshRenderer","fields":{"sharedMaterials":[{"asset":mat}]}}]}
def ring(i, aho=False, active=False):
    return {"name":f"Ring{i}","active":active,
      "components":[{"class":"BoxCollider","fields":{"size":[W,5,1],"center":[0,2.5,0],"isTrigger":True}},{"class":"ringactive","fields":{"aho":aho}}],
      "children":[visual("PostL",[-W/2,2.5,0],[0.6,5,0.6],"Materials/CarRed"),visual("PostR",[W/2,2.5,0],[0.6,5,0.6],"Materials/CarRed"),visual("Bar",[0,5,0],[W,0.6,0.6],"Materials/CarRed"),
        {"name":"Marker","transform":{"position":[0,3,0]},"components":[{"class":"CheckpointScaler"}],"children":[visual("Arrow",[0,0,0],[1.2,1.2,1.2],"Materials/BrakeLamp",[45,0,45])]}]}
levels=[]; data={}
for n in range(1,11):
    p=pts[str(n)]; L=seglens(p); total=sum(L)
    name=f"Level{n-1}"
    place=[]; children=[]
    last=len(p)-1
    fin_at = round(last-1 + max(0.0, 1 - 12/L[-1]), 3)
    place.append({"path":"Finish","at":fin_at})
    cls=CLASSES[n]
    pf = "failpanel" if cls in ("levelcomplete","LVLMISSION9") else "failPanel"
    children.append({"name":"Finish","components":[{"class":"BoxCollider","fields":{"size":[W,4,2],"center":[0,2,0],"isTrigger":True}},
        {"class":cls,"fields":{pf:{"ref":"/CareerFail/Canvas/FailPanel"},"FailCam":{"ref":"/CareerFail/FailCam"},"FailStars":{"ref":"/CareerFail/FailStars"}}}],
        "children":[visual("Banner",[0,5,0],[W+2,1,0.4],"Materials/CarWhite"),visual("PostL",[-W/2-1,2.5,0],[0.6,5,0.6],"Materials/CarWhite"),visual("PostR",[W/2+1,2.5,0],[0.6,5,0.6],"Materials/CarWhite")]})
    ramps=[]
    # pick-ups on the first long straight of most levels
    if n in (1,2,4,5,7,8,9,10):
        children.append({"name":"Pickups","children":[{"prefab":"Coin","name":"Coin1"},{"prefab":"Coin","name":"Coin2"},{"prefab":"FuelCan","name":"FuelCan"},{"prefab":"NitroBottle","name":"NitroBottle"}]})
        for k,(nm,d,side) in enumerate([("Coin1",60,-6),("Coin2",90,6),("FuelCan",total*0.45,-6),("NitroBottle",total*0.6,6)]):
            place.append({"path":f"Pickups/{nm}","at":at_dist(p,d),"side":side})
    # slow-motion drift gates at the chicanes
    # (about one per GATE_EVERY metres of course, two at least; the camera-only moment of levels
    # 6 and 9 stays as their first gate)
    if n in (2,5,6,7,8,9,10):
        k=max(2, round(total/GATE_EVERY))
        fr=[0.3,0.7] if k==2 else [(j+0.5)/k for j in range(k)]
        first=2 if n in (6,9) else 1
        gates=[{"prefab":"SlowMoTrigger","name":f"Gate{first+j}"} for j in range(k)]
        if n in (6,9): gates.insert(0,{"prefab":"SlowMoHandler","name":"Gate1"})
        children.append({"name":"SlowMo","children":gates+[{"prefab":"SlowMoPoints","name":"SlowMoPoints"}]})
        if n in (6,9): place.append({"path":"SlowMo/Gate1","at":at_dist(p,total*0.5)})
        place += [{"path":f"SlowMo/Gate{first+j}","at":at_dist(p,total*f)} for j,f in enumerate(fr)]
        place.append({"path":"SlowMo/SlowMoPoints","at":at_dist(p,total*fr[0])})
    # ring chains with markers and the reset button
    if n in (3,7):
        k=6
        rings=[ring(i, aho=(i==2), active=(i==0)) for i in range(k)]
        children.append({"name":"Rings","components":[{"class":"levelonemission","fields":{"rings":[{"ref":f"Ring{i}"} for i in range(k)]}}],"children":rings})
        for i in range(k):
            place.append({"path":f"Rings/Ring{i}","at":at_dist(p,total*(0.12+0.12*i))})
        children.append({"name":"RingHud","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"size":[0,0]},"components":[{"class":"Canvas","fields":{"sortingOrder":2}}],
          "children":[{"name":"ResetButton","rect":{"anchorMin":[1,1],"anchorMax":[1,1],"pivot":[1,1],"size":[90,90],"position":[-20,-180]},
            "components":[{"class":"Button"},{"class":"ResetCar"}],
            "children":[{"name":"Icon","active":False,"rect":{"anchorMin":[0,0],"anchorMax":[1,1],"size":[0,0]},"components":[{"class":"Image","fields":{"color":[1,0.8,0,1]}}]}]}]})
    # water across the middle of a straight: a lane each side
    if n==4:
        i,l=max(long_straights(p),key=lambda t:t[1])
        children.append({"name":"Water","components":[{"class":"BoxCollider","fields":{"size":[8,1,24],"center":[0,0.5,0],"isTrigger":True}},{"class":"waterfails","fields":{"failPanel":{"ref":"/CareerFail/Canvas/WaterFailPanel"}}}],
           "children":[visual("Surface",[0,0.03,0],[8,0.02,24],"Materials/Water")]})
        place.append({"path":"Water","at":round(i+0.5,3)})
    # a ramp before a corner; a car that flies the wall lands on the respawn strip and goes back
    if n==6:
        i,l=long_straights(p,250)[0]
        ramps.append({"at":round(i+1-40/l,3),"length":10,"height":1.2})
        children.append({"name":"Respawn","components":[{"class":"BoxCollider","fields":{"size":[120,4,120],"center":[0,2,0],"isTrigger":True}},{"class":"Respawn","fields":{"Ps":{"ref":"RespawnPoint"}}}],
                         "children":[{"name":"RespawnPoint"}]})
        # the strip sits past the end of that straight, beyond its end wall line; its point back on the road
        place.append({"path":"Respawn","at":i+1,"side":-80})
        place.append({"path":"Respawn/RespawnPoint","at":round(i+1-60/l,3),"y":0.6})
    if n in (5,8,10):
        i,l=long_straights(p,250)[0]
        ramps.append({"at":round(i+0.5,3),"length":10,"height":1.0})
    # traffic props at the roadside
    if n in (5,8):
        children.append({"name":"Traffic","children":[{"prefab":"RammableTrafficCar","name":"TrafficCar1"},{"prefab":"RammableTrafficCar","name":"TrafficCar2"},{"prefab":"Pole","name":"Pole1"},{"prefab":"Pole","name":"Pole2"}]})
        place += [{"path":"Traffic/TrafficCar1","at":at_dist(p,total*0.2),"side":7},{"path":"Traffic/TrafficCar2","at":at_dist(p,total*0.55),"side":-7},
                  {"path":"Traffic/Pole1","at":at_dist(p,total*0.35),"side":10},{"path":"Traffic/Pole2","at":at_dist(p,total*0.8),"side":-10}]
    d={"width":W,"wallHeight":1.5,"points":p}
    if ramps: d["ramps"]=ramps
    d["place"]=place
    data[n]=d
    lvl={"name":name,"active":False,"transform":{"position":[XS[n-1],0,0]},
         "components":[{"class":"CourseBuilder","fields":{"layout":f"career/level{n}.json"}}],"children":children}
    if n==5:
        del data[n]
        lvl={"name":name,"active":False,"transform":{"position":[XS[n-1],0,0]},
             "components":[{"class":"TrackGenerator","fields":{"trackPrefabs":[{"prefab":"EndlessSegment"},{"prefab":"EndlessSegment"},{"prefab":"EndlessSegmentCones"}],
                 "spawnZ":-10,"trackLength":40,"tracksOnScreen":10,"safeZone":100}}],  # a piece goes once the car is 60 m past its end
             "children":[c for c in children if c["name"]=="Finish"] + [
                 {"name":"StartWall","transform":{"position":[0,0.75,-11]},"components":[{"class":"BoxCollider","fields":{"size":[32,1.5,1]}}],"children":[visual("Surface",[0,0,0],[32,1.5,1],"Materials/Concrete")]},
                 {"name":"SlowMo","children":[{"prefab":"SlowMoTrigger","name":"Gate1","transform":{"position":[0,0,600]}},{"prefab":"SlowMoTrigger","name":"Gate2","transform":{"position":[0,0,1300]}},{"prefab":"SlowMoPoints","name":"SlowMoPoints","transform":{"position":[0,0,600]}}]},
                 {"name":"Pickups","children":[{"prefab":"Coin","name":"Coin1","transform":{"position":[-6,0,150]}},{"prefab":"NitroBottle","name":"NitroBottle","transform":{"position":[6,0,900]}}]},
                 {"name":"Traffic","children":[{"prefab":"RammableTrafficCar","name":"TrafficCar1","transform":{"position":[8,0,450]}},{"prefab":"Pole","name":"Pole1","transform":{"position":[-11,0,1100]}}]}]}
        for c in lvl["children"]:
            if c["name"]=="Finish": c["transform"]={"position":[0,0,1900]}
        for c in lvl["children"][0]["components"]:
            if c["class"]=="BoxCollider": c["fields"]["size"]=[30,4,2]
    lvl["children"].append({"name":"Intro","components":[
        {"class":"Animation","fields":{"clip":{"asset":"Animations/CareerIntro"},"playAutomatically":True}},
        {"class":"animationEvent","fields":{"carCamera":{"ref":"/GameplayCamera"},"cam2":{"ref":"IntroCam"},"rotater":{"ref":"."}}}],
      "children":[{"name":"IntroCam","transform":{"position":[0,1.8,-5.5],"rotation":[8,0,0]},"components":[{"class":"Camera","fields":{"depth":5}}]}]})
    levels.append(lvl)

for n,d in data.items():
    with open(root+f'content/data/career/level{n}.json','w') as f:
        f.write(f"// Career level {n}: centre line (x, z from the level's origin), road width, ramps, and where the\n// level's own objects stand along the line (\"at\" counts points; \"side\" is metres to the right).\n")
        s=json.dumps(d, indent=1)
        # points one per line keeps the file short and readable
        s=re.sub(r'\[\n\s*(-?[\d.]+),\n\s*(-?[\d.]+)\n\s*\]', r'[\1, \2]', s)
        f.write(s+"\n")

# scene
txt=open(root+'content/scenes/MainGameScene.json').read()
body=txt[txt.index('{'):]
# Comment lines inside the scene are dropped by this rewrite; keep notes in the header.
scene=json.loads('\n'.join(l for l in body.split('\n') if not l.strip().startswith('//')))
objs=scene["objects"]
for o in objs:
    if o.get("name")=="Levels":
        kids=[k for k in o["children"] if not k.get("name","").startswith("Level")]
        o["children"]=levels+kids
        for k in o["children"]:
            if k.get("name")=="SpawnPoints":
                k["children"]=[{"name":f"Spawn{i}","transform":{"position":[XS[i],0.6,0]}} for i in range(10)]
# The rest of the scene (fail panels, HUD, texts in both languages) is edited by hand and kept.
scene["objects"]=objs
hdr="""// The career scene: ten levels, each a course built from its layout in content/data/career (road,
// walls, ramps) with its finish, pick-ups, drift gates, rings, water or respawn props placed along
// it; the chosen level stays, the others go. One fail panel serves every finish. The gameplay
// controller and its screens, the free-cash count-down and the driving managers are placed from
// blueprints.
"""
open(root+'content/scenes/MainGameScene.json','w').write(hdr+json.dumps(scene,indent=2)+"\n")
print("ok")
